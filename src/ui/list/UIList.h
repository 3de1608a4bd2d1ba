/*
 * Shows long data through few cells. SetDatas matches the slots to the data and detaches all
 * cells; the next Update attaches cells where the ranges call for them. Cells move between slots
 * and _itemPool, and each is in one of the two, which lets Dispose release them all. The selection
 * is kept as an index, so it survives the recycling of its cell.
 */
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/SceneObjectFactory.h"
#include "platform/engine/Time.h"
#include "ui/list/UIListBase.h"
#include "ui/list/UIListItem.h"
#include "ui/list/UIListSlot.h"

// A virtualised list over a scroll view: one cheap slot per datum gives the content its full size, and
// cells of class T (a UIListItem<D>) are attached only to slots in and near the visible rows, recycled
// through a pool. A cell attaches when its index enters the show range and leaves only outside the keep
// range, refreshed at most every 0.1 s and at the first Update after new data. The owner calls Update
// every frame and Dispose when it goes. Main thread only.
template <class T, class D>
class UIList : public UIListBase {
    static_assert(std::is_base_of_v<UIListItem<D>, T>, "the cells of a UIList<T, D> are UIListItem<D>");

public:
    using Item = UIListItem<D>;
    using Slot = UIListSlot<D>;

    UIList(engine::Ref<engine::SceneObject> scrollView, const std::string& itemUnderScrollView, LayoutGroup layout,
           std::any context = {}, ListType listType = ListType::Common)
        : UIListBase(std::move(scrollView), itemUnderScrollView, layout, std::move(context), listType) {
        // Only reserves room; the pool may grow beyond it.
        _itemPool.reserve(16);
    }

    // Going from 10 data to 6 strips and hides slots 6 to 9 but keeps them for a longer list
    // later. No value counts as an empty list. Before the list is ready the data is dropped, not
    // stored.
    void SetDatas(std::optional<std::vector<D>> datas) {
        if (!IsReady()) return;
        _datas = std::move(datas);
        const int count = DataCount();
        // Also detaches the cells of slots that stay, so that each one is filled again from the
        // new data.
        for (int index = 0; index < count; ++index) OpenSlot(index);
        for (int index = count; index < static_cast<int>(_slots.size()); ++index) {
            RemoveItem(*_slots[index]);
            _slots[index]->Slot()->SetActive(false);
        }
        _needUpdate = true;
    }
    void ClearDatas() { SetDatas(std::nullopt); }

    void Update() { Update(engine::Time::deltaTime()); }
    void Update(float dt) {
        if (!IsReady()) return;
        // A tick only adds a reason to refresh, so a refresh asked for by SetDatas does not wait
        // for it.
        if (Tick(dt)) _needUpdate = true;
        if (!_needUpdate) return;
        UpdateContent();
        _needUpdate = false;
    }

    // The index is remembered even when its slot has no cell, and AddItem applies it once one
    // attaches. An index out of range removes the highlight. Without slots the call changes
    // nothing.
    void Select(int index) {
        if (_slots.empty()) return;
        if (const auto current = ItemAt(_currentSelect)) current->SetSelected(false);
        _currentSelect = index;
        if (const auto selected = ItemAt(index)) selected->SetSelected(true);
    }
    bool GetSelectedData(D& data) const {
        // Fewer data may have arrived since the selection, so the index is checked again; on
        // false, data is untouched.
        if (_currentSelect < 0 || _currentSelect >= DataCount()) return false;
        data = (*_datas)[_currentSelect];
        return true;
    }
    // Changes the index only; no cell is told.
    void ResetCurrentSelect() { _currentSelect = -1; }
    int CurrentSelect() const { return _currentSelect; }

    // Reaches attached cells only; the others get their data when AddItem attaches them.
    void ApplyData() {
        ForEachAttached([](Item& item, const D& data) { item.ReUse(data); });
    }
    void AllItemsExecute() {
        ForEachAttached([](Item& item, const D& data) { item.Execute(data); });
    }

    void Dispose() {
        DestroySlotTemplate();
        for (const auto& slot : _slots) {
            // The cell leaves the slot before the slot object is destroyed, so it is not destroyed
            // along with its parent and can be released from the pool below.
            RemoveItem(*slot);
            SceneObjectFactory::Destroy(slot->Slot());
        }
        _slots.clear();
        for (const auto& item : _itemPool) item->Release();
        _itemPool.clear();
        _datas.reset();
    }

    const std::vector<std::unique_ptr<Slot>>& Slots() const { return _slots; }
    const std::vector<std::shared_ptr<Item>>& Pool() const { return _itemPool; }

private:
    int DataCount() const { return _datas ? static_cast<int>(_datas->size()) : 0; }

    // Null stands both for an index without a slot and for a slot without a cell.
    std::shared_ptr<Item> ItemAt(int index) const {
        if (index < 0 || index >= static_cast<int>(_slots.size())) return nullptr;
        return _slots[index]->GetItem();
    }

    void OpenSlot(int index) {
        if (index < static_cast<int>(_slots.size())) {
            RemoveItem(*_slots[index]);
            _slots[index]->Slot()->SetActive(true);
            return;
        }
        while (static_cast<int>(_slots.size()) <= index) _slots.push_back(std::make_unique<Slot>(NewSlotObject()));
    }

    // The gap between the ranges stops cells from flickering at the edge. With show 5 to 12 and
    // keep 3 to 14, an attached cell 13 stays, but an empty slot 13 gets none. Cells freed at
    // lower indexes can serve higher ones in the same pass.
    void UpdateContent() {
        const UIListRanges ranges = CurrentRanges();
        const int count = std::min(DataCount(), static_cast<int>(_slots.size()));
        for (int index = 0; index < count; ++index) {
            Slot& slot = *_slots[index];
            if (slot.HasItem()) {
                if (!ranges.keep.Contains(index)) RemoveItem(slot);
            } else if (ranges.show.Contains(index)) {
                AddItem(slot, (*_datas)[index], index);
            }
        }
    }

    void AddItem(Slot& slot, const D& data, int index) {
        std::shared_ptr<Item> item;
        if (!_itemPool.empty()) {
            item = std::move(_itemPool.back());
            _itemPool.pop_back();
        } else {
            item = std::make_shared<T>();
            // Init runs once in a cell's life, when it is made; a pooled cell gets only the steps
            // below.
            item->Init(NewItemObject(), _context);
        }
        slot.AddItem(item);
        // Index and selection are set before ReUse, so the cell can rely on them while it fills
        // itself.
        item->SetIndex(index);
        item->SetSelected(index == _currentSelect);
        item->ReUse(data);
    }

    void RemoveItem(Slot& slot) {
        if (!slot.HasItem()) return;
        // The cell is disposed while still in its slot, then parked under the default root, so
        // hiding or destroying the slot no longer affects it.
        slot.GetItem()->Dispose();
        std::shared_ptr<Item> item = slot.RemoveItem();
        item->SetParent(SceneObjectFactory::GetDefaultRoot());
        _itemPool.push_back(std::move(item));
    }

    template <class Action>
    void ForEachAttached(Action action) {
        // Bounded by both sizes, since each cell is paired with the datum at its slot's index.
        const int count = std::min(DataCount(), static_cast<int>(_slots.size()));
        for (int index = 0; index < count; ++index) {
            if (const auto& item = _slots[index]->GetItem()) action(*item, (*_datas)[index]);
        }
    }

    std::vector<std::unique_ptr<Slot>> _slots;
    std::vector<std::shared_ptr<Item>> _itemPool;
    std::optional<std::vector<D>> _datas;
    bool _needUpdate = false;
    // -1 means that nothing is selected.
    int _currentSelect = -1;
};
