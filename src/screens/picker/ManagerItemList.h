#pragma once

#include <memory>

#include "framework/Manager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/TypeName.h"
#include "screens/picker/GOODSSHOWTYPE.h"
#include "screens/picker/ItemData.h"
#include "ui/list/UIList.h"

class ItemBase;
class ItemHomeShowBag;
class ItemPersonalBag;

// The virtual list created last of each kind, and the cell clicked last (none after a list's Dispose).
// Lives for the whole run. Main thread only.
class ManagerItemList : public MirelSDK::Manager<ManagerItemList> {
public:
    std::shared_ptr<UIList<ItemHomeShowBag, ItemData>> UIListHomeShowBag;
    std::shared_ptr<UIList<ItemPersonalBag, ItemData>> UIListPersonalBag;
    std::weak_ptr<ItemBase> NowSelectItem;

    // The virtual list of the show type selects the cell's index; a show type without one is an
    // argument error.
    void SetSelect(GOODSSHOWTYPE showType, const ItemBase& itemBase);
    void UIListInHomeSelect(const ItemBase&) {}

    bool IsSelected(const ItemBase& itemBase) const;
};

ENGINE_REGISTER_COMPONENT(ManagerItemList, "ManagerItemList")
