#pragma once

#include <memory>

#include "framework/SceneObjectFactory.h"
#include "framework/scene/UISceneObjectWrapper.h"
#include "platform/engine/Log.h"
#include "ui/list/UIListItem.h"

// One placeholder of a virtualised list, holding at most one cell.
template <class D>
class UIListSlot : public UISceneObjectWrapper {
public:
    static constexpr const char* kClassName = "UIListSlot";

    explicit UIListSlot(engine::Ref<engine::SceneObject> slot) : UISceneObjectWrapper(slot), _slot(slot) {}

    // Puts the cell's object into the slot, shown; refused (logged) while the slot holds a cell.
    void AddItem(std::shared_ptr<UIListItem<D>> item) {
        if (_item) {
            engine::Log::Error(std::string(kClassName) + ".AddContent, already has a content");
            return;
        }
        item->SetParent(_slot->GetTransform());
        item->SetActive(true);
        _item = std::move(item);
    }
    // The held cell, detached to the scene root and hidden; null when there is none.
    std::shared_ptr<UIListItem<D>> RemoveItem() {
        std::shared_ptr<UIListItem<D>> item = std::move(_item);
        if (item) {
            item->SetParent({});
            item->SetActive(false);
        }
        return item;
    }
    bool HasItem() const { return static_cast<bool>(_item); }
    const std::shared_ptr<UIListItem<D>>& GetItem() const { return _item; }
    const engine::Ref<engine::SceneObject>& Slot() const { return _slot; }

private:
    engine::Ref<engine::SceneObject> _slot;
    std::shared_ptr<UIListItem<D>> _item;
};
