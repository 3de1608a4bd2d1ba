#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Material.h"
#include "ui/lobby/UIAwardItem.h"

// The reward cells of one level: clones of a hidden template, made under the template's parent and
// reused from one level to the next, each showing one award of a level's reward text (icon "Image",
// count "TxtRewardAmount") as a reward. A cell is first given back the look its icon had when it was
// cloned; cells beyond the level's awards are hidden. Main thread only.
class LevelAwardCells {
public:
    explicit LevelAwardCells(engine::Ref<engine::SceneObject> templ);
    ~LevelAwardCells();
    LevelAwardCells(const LevelAwardCells&) = delete;
    LevelAwardCells& operator=(const LevelAwardCells&) = delete;

    // Shows the awards of `levelReward` ("cur,1003,10;cur,1002,200"; empty for none).
    void Show(const std::string& levelReward, UIAwardItem::ValueTextFormat format);
    // The shown cells' icons drawn plainly: default material, fully opaque.
    void ShowUnlocked();
    // The shown cells' icon objects, each named after its award's id.
    std::vector<engine::Ref<engine::SceneObject>> NamedIcons() const;
    size_t ShownCount() const { return _shown; }
    // Destroys every clone and disposes its cell.
    void Dispose();

private:
    // One clone with the look its icon had when it was made.
    struct Cell {
        std::unique_ptr<UIAwardItem> award;
        engine::Material material;
        glm::vec4 color{1};
    };

    Cell& CellAt(size_t index);

    engine::Ref<engine::SceneObject> _template;
    std::vector<Cell> _cells;
    size_t _shown = 0;
};
