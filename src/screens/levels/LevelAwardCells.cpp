/*
 * Shows a level's rewards as a row of cells cloned from one template. Show parses the reward text,
 * reuses the cells it has, clones more when short and hides the surplus. The first _shown entries
 * of _cells are the visible ones, and ShowUnlocked and NamedIcons work on just those, so both need
 * a Show before them. Cells live until Dispose, which the destructor also runs.
 */
#include "screens/levels/LevelAwardCells.h"

#include <string>

#include "framework/utils/StringUtils.h"
#include "framework/SceneObjectFactory.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"

namespace {

engine::Ref<engine::Image> IconOf(const UIAwardItem& cell) {
    const engine::Ref<engine::SceneObject> icon = cell.GetImage();
    return icon ? icon->GetComponent<engine::Image>() : engine::Ref<engine::Image>();
}

}  // namespace

LevelAwardCells::LevelAwardCells(engine::Ref<engine::SceneObject> templ) : _template(std::move(templ)) {
    // The template itself stays hidden and serves only as the source of clones.
    if (_template) _template->SetActive(false);
}

LevelAwardCells::~LevelAwardCells() {
    Dispose();
}

void LevelAwardCells::Show(const std::string& levelReward, UIAwardItem::ValueTextFormat format) {
    const std::vector<AwardItem> awards =
        levelReward.empty() ? std::vector<AwardItem>{} : StringUtils::StringToAwards(levelReward);
    _shown = 0;
    for (const AwardItem& award : awards) {
        // Without a template nothing is counted as shown, so the loop at the end hides whatever
        // cells exist.
        if (!_template) break;
        Cell& cell = CellAt(_shown++);
        cell.award->GetSceneObject()->SetActive(true);
        if (const auto icon = IconOf(*cell.award)) {
            // A reused cell may still carry the look ShowUnlocked gave it, so the icon returns to
            // the material and colour recorded at cloning.
            icon->SetMaterial(cell.material);
            icon->SetColor(cell.color);
        }
        cell.award->SetAward(award, format, true);
    }
    // Hides cells left from a longer list: after three awards, a list of two leaves _shown at 2
    // and hides index 2. Empty text hides them all.
    for (size_t index = _shown; index < _cells.size(); ++index) _cells[index].award->GetSceneObject()->SetActive(false);
}

// Expects an index no greater than the cell count, as Show's upward counting ensures, since it
// adds at most one cell. The returned reference holds only until the next cell is added, which may
// move the vector's storage.
LevelAwardCells::Cell& LevelAwardCells::CellAt(size_t index) {
    if (index < _cells.size()) return _cells[index];
    const engine::Ref<engine::SceneObject> clone =
        SceneObjectFactory::Clone(_template, _template->GetTransform()->Parent()->GetSceneObject());
    Cell cell;
    cell.award = std::make_unique<UIAwardItem>(clone, "Image", "", "TxtRewardAmount");
    if (const auto icon = IconOf(*cell.award)) {
        // Recorded while the clone is still unchanged; Show restores these values on every reuse.
        cell.material = icon->GetMaterial();
        cell.color = icon->Color();
    }
    _cells.push_back(std::move(cell));
    return _cells.back();
}

void LevelAwardCells::ShowUnlocked() {
    for (size_t index = 0; index < _shown; ++index) {
        const auto icon = IconOf(*_cells[index].award);
        if (!icon) continue;
        // Drops the template's material and makes the icon opaque, leaving its red, green and blue
        // alone. The next Show undoes both.
        icon->SetMaterial(engine::Material{});
        glm::vec4 color = icon->Color();
        color.a = 1;
        icon->SetColor(color);
    }
}

std::vector<engine::Ref<engine::SceneObject>> LevelAwardCells::NamedIcons() const {
    std::vector<engine::Ref<engine::SceneObject>> icons;
    for (size_t index = 0; index < _shown; ++index) {
        const UIAwardItem& cell = *_cells[index].award;
        const engine::Ref<engine::SceneObject> icon = cell.GetImage();
        if (!icon) continue;
        // The object's name becomes the award's id in decimal, so whoever receives the icon can
        // tell which award it stands for.
        icon->SetName(std::to_string(cell.Award().id));
        icons.push_back(icon);
    }
    return icons;
}

void LevelAwardCells::Dispose() {
    for (Cell& cell : _cells) {
        // The reference is taken before the cell is disposed, so the clone can still be destroyed
        // afterwards. A second call finds no cells and does nothing.
        const engine::Ref<engine::SceneObject> clone = cell.award->GetSceneObject();
        cell.award->Dispose();
        SceneObjectFactory::Destroy(clone);
    }
    _cells.clear();
    _shown = 0;
}
