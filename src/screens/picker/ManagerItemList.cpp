#include "screens/picker/ManagerItemList.h"

#include <stdexcept>
#include <string>

#include "screens/picker/ItemHomeShowBag.h"
#include "screens/picker/ItemInHomeBag.h"
#include "screens/picker/ItemInHomeShop.h"
#include "screens/picker/ItemOutHomeBag.h"
#include "screens/picker/ItemOutHomeShop.h"
#include "screens/picker/ItemPersonalBag.h"

namespace {

template <class List>
void SelectIn(const std::shared_ptr<List>& list, int index) {
    if (list) list->Select(index);
}

}  // namespace

void ManagerItemList::SetSelect(GOODSSHOWTYPE showType, const ItemBase& itemBase) {
    const int index = itemBase.Index();
    switch (showType) {
        case GOODSSHOWTYPE::GoodsInsideBag:
            return SelectIn(UIListInHomeBag, index);
        case GOODSSHOWTYPE::GoodsInsideShop:
            return SelectIn(UIListInHomeShop, index);
        case GOODSSHOWTYPE::GoodsOutsideBag:
            return SelectIn(UIListOutHomeBag, index);
        case GOODSSHOWTYPE::GoodsOutsideShop:
            return SelectIn(UIListOutHomeShop, index);
        case GOODSSHOWTYPE::GoodsRoomVoting:
            return SelectIn(UIListHomeShowBag, index);
        case GOODSSHOWTYPE::GoodsPersion:
            return SelectIn(UIListPersonalBag, index);
        default:
            throw std::invalid_argument("showType " + std::to_string(static_cast<int>(showType)));
    }
}

bool ManagerItemList::IsSelected(const ItemBase& itemBase) const {
    const std::shared_ptr<ItemBase> selected = NowSelectItem.lock();
    return selected.get() == &itemBase;
}
