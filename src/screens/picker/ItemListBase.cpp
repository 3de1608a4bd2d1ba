/*
 * Turns catalogue goods into sorted entries and keeps track of the cells now showing them. Each
 * entry carries a callback to Item_Click, so a tap on a cell comes back here, moves the shared
 * selection in ManagerItemList, refreshes the live cells and then informs the host. Cells join and
 * leave by themselves as they come into and go out of use.
 */
#include "screens/picker/ItemListBase.h"

#include <algorithm>
#include <exception>

#include "framework/DebugUtil.h"
#include "framework/RoutineManager.h"
#include "screens/picker/ItemBase.h"
#include "screens/picker/ItemListSort.h"
#include "screens/picker/ManagerItemList.h"
#include "ui/common/Global.h"

ItemListBase::ItemListBase(engine::Ref<engine::SceneObject> goodsSV, CellCallback itemClick,
                           GOODSSHOWTYPE showType)
    : ItemClick(std::move(itemClick)),
      _goodsSV(std::move(goodsSV)),
      _goodsShowType(showType),
      _urlHead(ItemBase::UrlHead()) {}

std::string ItemListBase::TemplateName() {
    return Global::IsPadScreen() ? "GoodsItemSmall" : "GoodsItem";
}

void ItemListBase::SetList(uint32_t roomId, const GoodsList& listGoods,
                           const engine::Ref<engine::BoxCollider>& boxCollider, NowPag nowPag,
                           int32_t selectedNodeId, int32_t itemId) {
    ListItemBase.clear();
    std::vector<ItemData> entries;
    entries.reserve(listGoods.size());
    for (const std::shared_ptr<Goods>& goods : listGoods) {
        ItemData entry;
        entry.goods = goods;
        entry.roomId = static_cast<int32_t>(roomId);
        entry.installedItemId = itemId;
        entry.boxCollider = boxCollider;
        entry.selectedNodeId = selectedNodeId;
        // The entry keeps a raw pointer to the list and cells copy the entry, so the list must
        // outlive the cells that use its entries.
        entry.goodsClick = [this](ItemBase& cell) { Item_Click(cell); };
        entry.Pag = nowPag;
        entries.push_back(std::move(entry));
    }
    listItemData = ItemListSort::SortList(_goodsShowType, entries, boxCollider, selectedNodeId);
}

void ItemListBase::Dispose() {
    if (RoutineManager::Instance) RoutineManager::Instance->StopRoutine(_routine);
    _routine = {};
    // The selection is shared through the manager, so this clears it even if the selected cell
    // belongs to another list.
    ManagerItemList::Instance()->NowSelectItem.reset();
}

void ItemListBase::Item_Click(ItemBase& itemBase) {
    if (_nowSelectGoodsObj && _nowSelectGoodsObj == itemBase.Object()) return;
    _nowSelectGoodsObj = itemBase.Object();
    try {
        if (const std::shared_ptr<ItemBase> selected = ManagerItemList::Instance()->NowSelectItem.lock()) {
            selected->SetBorderState(false);
            selected->SetMsgAndBuyBtnState(false, false);
        }
        ManagerItemList::Instance()->SetSelect(_goodsShowType, itemBase);
        RefreshAllItem();
        // The host's callback runs last, when the selection and the counts are up to date. An
        // exception in an earlier step skips it.
        SetClick(itemBase);
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::Log(error.what());
    }
}

void ItemListBase::SetClick(ItemBase& itemBase) {
    if (ItemClick) ItemClick(itemBase);
}

void ItemListBase::RefreshAllItem() {
    for (const std::shared_ptr<ItemBase>& cell : LiveCells()) cell->RefreshGoodsShowData(nullptr);
}

// Finds only items that a live cell is showing; an entry without a cell gives null even though it
// is in listItemData.
std::shared_ptr<ItemBase> ItemListBase::GetItemBaseByGoodsId(int32_t goodsId) const {
    for (const std::shared_ptr<ItemBase>& cell : LiveCells()) {
        if (cell->InUse() && cell->itemData.goods->itemID() == goodsId) return cell;
    }
    return nullptr;
}

void ItemListBase::AddItemToListItemBase(ItemBase& itemBase) {
    ListItemBase.push_back(itemBase.weak_from_this());
}

void ItemListBase::RemoveItemFromListItemBase(ItemBase& itemBase) {
    // Expired cells are dropped along with the given one.
    std::erase_if(ListItemBase, [&](const std::weak_ptr<ItemBase>& cell) {
        const std::shared_ptr<ItemBase> live = cell.lock();
        return !live || live.get() == &itemBase;
    });
}

// Returns owning pointers in a separate vector, so callers can loop over it even if a cell joins
// or leaves meanwhile.
std::vector<std::shared_ptr<ItemBase>> ItemListBase::LiveCells() const {
    std::vector<std::shared_ptr<ItemBase>> cells;
    for (const std::weak_ptr<ItemBase>& cell : ListItemBase) {
        if (std::shared_ptr<ItemBase> live = cell.lock()) cells.push_back(std::move(live));
    }
    return cells;
}
