/*
 * Creates and removes award cells in a list the caller owns. Add wraps a clone of the template in
 * a UIAwardItem; DestroyAll ends both and leaves the list empty for refilling.
 */
#include "screens/common/AwardCells.h"

#include "platform/engine/Lifecycle.h"

void AwardCells::Add(List& cells, const engine::Ref<engine::SceneObject>& templ,
                     const engine::Ref<engine::Transform>& parent, const AwardItem& award, bool isReward) {
    const engine::Ref<engine::SceneObject> clone = engine::Instantiate(templ, parent, false);
    clone->SetActive(true);
    auto cell = std::make_unique<UIAwardItem>(clone, "AwardType", "", "AwardValue");
    cell->SetAward(award, UIAwardItem::ValueTextFormat::PlusNumber, isReward);
    cells.push_back(std::move(cell));
}

void AwardCells::DestroyAll(List& cells) {
    for (const auto& cell : cells) {
        // Taken before Dispose, so the clone can still be destroyed afterwards.
        const engine::Ref<engine::SceneObject> clone = cell->GetSceneObject();
        cell->Dispose();
        if (clone) engine::Destroy(clone);
    }
    cells.clear();
}
