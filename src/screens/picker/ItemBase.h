#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/schema/home/home_bi.pb.h"
#include "assets/deco/ResObject.h"
#include "game/player/Goods.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/picker/GOODSSHOWTYPE.h"
#include "screens/picker/ItemData.h"
#include "ui/list/UIList.h"

class ItemListBase;

// An item cell: thumbnail, price and currency, the owned or free count badge, the "new" or "prize" sign,
// the lock and too-big marks, the selection border and the information and buy buttons. Cells are
// pooled by their virtual list: prepared once (OnInit), then shown for one entry after another (OnUse
// .. OnDispose); while in use a cell is one of the live cells of its list, found through its host
// window. Each cell class says its show type, its own step when it comes into use, its counts, its
// click rule and its host list. Main thread only.
class ItemBase : public UIListItem<ItemData>, public std::enable_shared_from_this<ItemBase> {
public:
    static constexpr const char* kTemplatePath = "UI/Remote/Prefabs/GoodsItem";

    explicit ItemBase(GOODSSHOWTYPE showType) : _goodsshowtype(showType) {}

    ItemData itemData;
    engine::Ref<engine::SceneObject> ObjGoodsItem;
    std::shared_ptr<ResObject> _ResObject;
    engine::Ref<engine::Image> _goodsIcon;
    engine::Ref<engine::Text> _textPrice;
    engine::Ref<engine::Image> _imageMoney;
    engine::Ref<engine::SceneObject> _objAmount;
    engine::Ref<engine::SceneObject> _objredImageSign;
    engine::Ref<engine::SceneObject> _objBlueImageSign;
    engine::Ref<engine::Text> _txtGoodsId;
    engine::Ref<engine::SceneObject> _objLoading;
    engine::Ref<engine::Button> _btnBg;
    engine::Ref<engine::Button> _btnMsg;
    engine::Ref<engine::Button> _btnBuy;
    GOODSSHOWTYPE _goodsshowtype;
    std::string _goods2dResName;
    ItemData::CellCallback _btnMsgClick;
    ItemData::CellCallback _btnBuyClick;
    engine::Ref<engine::SceneObject> _border;
    engine::Ref<engine::Text> _txtamount;
    int32_t _goodsCount = 0;
    float _scale = 1.0f;
    std::string _urlHead;

    // The item's level is above the player's.
    static bool IsOverLevel(const Goods& goods);
    // Some side of the item's "x,y,z" size exceeds the box's; an empty or unreadable size, or no box, fits.
    static bool IsOverSize(const Goods& goods, const engine::Ref<engine::BoxCollider>& boxCollider);
    // The resource server base of thumbnails: download path, "/", root resource version, "/".
    static std::string UrlHead();

    // The tap on "BtnBg": selects this cell unless it is the selected one.
    void Goods_Click();
    void BtnMsg_Click();
    void BtnBuy_Click();
    void RefreshItem() { RefreshGoodsShowData(nullptr); }

    void SetBorderState(bool show);
    void SetMsgAndBuyBtnState(bool msg, bool buy);
    void SetObjAmountShow(bool show);
    void SetTxtAmount(int32_t amount);
    void SetGoodsOverLevel(bool over);
    void SetGoodsOverSize(bool over);

    // The counts of the cell class; nothing when the cell holds no entry. The ids are not used.
    virtual void RefreshGoodsShowData(const std::vector<int32_t>* itemTids) = 0;
    // Ends with the entry's goodsClick; cell classes run their rule first and may stop before it.
    virtual void OnGoodsClick(ItemBase& itemBase);

    bool InUse() const { return itemData.goods != nullptr; }
    GOODSSHOWTYPE ShowType() const { return _goodsshowtype; }

protected:
    void OnInit(UISceneObjectWrapper& go) override;
    void OnDispose() override;
    void OnUse(const ItemData& data) override;
    void OnExecute(const ItemData& data) override;
    void OnSelected(bool selected) override;

    // The cell class's step after filling, once the thumbnail address is known to be set.
    virtual void CreateGoodsItem(const Goods& goods) = 0;
    // The list whose live cells this cell joins, through its host window; null when the host is not open.
    virtual ItemListBase* HostList() const = 0;
    // The count the execute step shows.
    virtual int32_t ExecuteCount() const { return OwnedCount(); }

    int32_t OwnedCount() const;
    // The owned count minus the nodes of the current room holding the item, at least 0.
    int32_t FreeCount() const;
    // The analytics position the information box reports.
    BiEventHome::GamePosition InformationPosition() const;

private:
    void FindChildren(UISceneObjectWrapper& go);
    // The item's thumbnail address without the resource server base.
    std::string ThumbnailPath(const Goods& goods) const;
    void SetGoodsItem(const Goods& goods);
    void FillTexts(const Goods& goods);
    void FillSigns(const Goods& goods);
    void RequestThumbnail();
    void BindButtons();
    void BuyConfirmed();

    engine::EventToken _packageToken;
    bool _hasPackageToken = false;
};
