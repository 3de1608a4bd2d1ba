#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/player/Goods.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "screens/picker/GOODSSHOWTYPE.h"
#include "screens/picker/ItemData.h"
#include "screens/picker/PickerKinds.h"

class ItemBase;

// An item list: sorted entries of catalogue goods shown by the virtual list of its kind, which
// ManagerItemList holds (a list drives the virtual list created last for its kind), and the live cells
// that came into use. Its host calls UpData every frame and Dispose when it goes. Main thread only.
class ItemListBase {
public:
    using CellCallback = ItemData::CellCallback;
    using GoodsList = std::vector<std::shared_ptr<Goods>>;

    virtual ~ItemListBase() = default;

    // The entries of the goods, sorted; list classes hand them to their virtual list.
    virtual void SetList(uint32_t roomId, const GoodsList& listGoods,
                         const engine::Ref<engine::BoxCollider>& boxCollider, NowPag nowPag,
                         int32_t selectedNodeId, int32_t itemId);
    virtual void UpData() {}
    // Forgets the selected cell and disposes the virtual list of the kind.
    virtual void Dispose();

    // Selects the cell (unless its object is the one selected last), then runs ItemClick.
    void Item_Click(ItemBase& itemBase);
    void SetClick(ItemBase& itemBase);
    void RefreshAllItem();
    std::shared_ptr<ItemBase> GetItemBaseByGoodsId(int32_t goodsId) const;
    void AddItemToListItemBase(ItemBase& itemBase);
    void RemoveItemFromListItemBase(ItemBase& itemBase);

    GOODSSHOWTYPE ShowType() const { return _goodsShowType; }
    const std::vector<ItemData>& ListItemData() const { return listItemData; }
    std::vector<std::shared_ptr<ItemBase>> LiveCells() const;

    // The cell template below the scroll view: "GoodsItemSmall" on wide screens, else "GoodsItem".
    static std::string TemplateName();

protected:
    ItemListBase(engine::Ref<engine::SceneObject> goodsSV, CellCallback itemClick, GOODSSHOWTYPE showType);

    std::vector<std::weak_ptr<ItemBase>> ListItemBase;
    std::vector<ItemData> listItemData;
    CellCallback ItemClick;
    engine::Ref<engine::SceneObject> _nowSelectGoodsObj;
    engine::Ref<engine::SceneObject> _goodsSV;
    GOODSSHOWTYPE _goodsShowType;
    std::string _urlHead;
};
