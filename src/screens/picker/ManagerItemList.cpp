/*
 * Routes a selection to the virtual list of the given show type and tells whether a cell is the
 * one clicked last.
 */
#include "screens/picker/ManagerItemList.h"

#include <stdexcept>
#include <string>

#include "screens/picker/ItemHomeShowBag.h"
#include "screens/picker/ItemPersonalBag.h"

void ManagerItemList::SetSelect(GOODSSHOWTYPE showType, const ItemBase& itemBase) {
    switch (showType) {
        case GOODSSHOWTYPE::GoodsRoomVoting:
            if (UIListHomeShowBag) UIListHomeShowBag->Select(itemBase.Index());
            return;
        case GOODSSHOWTYPE::GoodsPersion:
            if (UIListPersonalBag) UIListPersonalBag->Select(itemBase.Index());
            return;
        // In-room and store types end here too, so callers must not pass them.
        default:
            throw std::invalid_argument("showType " + std::to_string(static_cast<int>(showType)));
    }
}

bool ManagerItemList::IsSelected(const ItemBase& itemBase) const {
    // A destroyed cell locks to null, which equals no cell's address.
    const std::shared_ptr<ItemBase> selected = NowSelectItem.lock();
    return selected.get() == &itemBase;
}
