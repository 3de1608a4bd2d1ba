/*
 * Fills and drives one pooled item cell from the entry it is given. OnInit finds the child objects
 * once; OnUse then stores an entry, fills texts, signs and badge, requests the thumbnail, binds
 * the buttons, runs the subclass step and joins the host's live cells, and OnDispose undoes what
 * must not outlast the entry. Counts are read from UserData through itemData, so the entry has to
 * be stored before anything is filled. Taps go from Goods_Click through the virtual OnGoodsClick
 * to the entry's goodsClick. Callbacks that come back to the cell hold it weakly.
 */
#include "screens/picker/ItemBase.h"

#include <exception>
#include <optional>

#include "analytics/BIGameEvent.h"
#include "assets/CustomDownloadSubsystem.h"
#include "assets/NewDecoAssetManager.h"
#include "assets/bundles/FilePathTools.h"
#include "assets/deco/PathManager.h"
#include "assets/resources/ResourcesManager.h"
#include "assets/settings/AssetConfigController.h"
#include "framework/DebugUtil.h"
#include "framework/GlobalData.h"
#include "framework/text/NumberParser.h"
#include "framework/text/StringSplit.h"
#include "framework/utils/StringUtils.h"
#include "game/RoomManager.h"
#include "game/player/ShopInterface.h"
#include "game/player/UserData.h"
#include "platform/assets/Template.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Transform.h"
#include "screens/picker/ItemListBase.h"
#include "screens/picker/ManagerItemList.h"
#include "screens/store/UIBoxItemInformationController.h"
#include "screens/store/UIBoxItemToBuyNoticeController.h"
#include "ui/GuideSyetem.h"
#include "ui/common/Global.h"

namespace {

constexpr const char* kLoadingSprite = "ui_pic_awake_loading";
constexpr const char* kLockGroup = "LockStateGroup";
constexpr const char* kLevelText = "LockStateGroup/NeedLevelGroup/LevelBG/LevelNumText";
constexpr const char* kTooBigGroup = "TooBigStateGroup";

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Components are switched through their scene object, so the whole object is hidden, not just the
// one component. A null reference is ignored, as in the overload above.
template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
    if (component) component->GetSceneObject()->SetActive(shown);
}

// The badge of the show types whose badge shows only for an owned item.
bool BadgeOnlyWhenOwned(GOODSSHOWTYPE showType) {
    return showType == GOODSSHOWTYPE::GoodsInsideShop || showType == GOODSSHOWTYPE::GoodsOutsideShop ||
           showType == GOODSSHOWTYPE::GoodsRoomVoting;
}

}  // namespace

// Equal levels pass: for a player at level 5 an item of level 5 is allowed and one of level 6 is
// over. Without UserData the player counts as level 0, so only items of level 0 pass.
bool ItemBase::IsOverLevel(const Goods& goods) {
    const uint32_t playerLevel = UserData::Instance ? UserData::Instance->Level() : 0;
    return goods.itemLevel() > playerLevel;
}

// Sides are compared axis by axis without trying rotations, and an equal side fits. "2,1,3"
// against a box of 2,2,2 passes on x and y and is too big on z, since 3 > 2. Parts after the third
// are ignored.
bool ItemBase::IsOverSize(const Goods& goods, const engine::Ref<engine::BoxCollider>& boxCollider) {
    if (goods.itemSize().empty() || !boxCollider) return false;
    const std::vector<std::string_view> parts = StringSplit::Split(goods.itemSize(), ',');
    if (parts.size() < 3) return false;
    glm::vec3 size;
    for (int axis = 0; axis < 3; ++axis) {
        const std::optional<float> side = NumberParser::ParseFloat(parts[axis]);
        if (!side) return false;
        size[axis] = *side;
    }
    const glm::vec3 box = boxCollider->Size();
    for (int axis = 0; axis < 3; ++axis) {
        if (size[axis] > box[axis]) return true;
    }
    return false;
}

std::string ItemBase::UrlHead() {
    return FilePathTools::AssetBundleDownloadPath() + "/" + AssetConfigController::Instance().RootVersion +
           "/";
}

// Selection.

void ItemBase::Goods_Click() {
    ManagerItemList& manager = *ManagerItemList::Instance();
    if (manager.IsSelected(*this)) return;
    // The selection is recorded before OnGoodsClick, so click rules and callbacks that read
    // NowSelectItem already see this cell.
    manager.NowSelectItem = weak_from_this();
    if (GuideSyetem::Instance) GuideSyetem::Instance->Guide_Click();
    OnGoodsClick(*this);
}

void ItemBase::OnGoodsClick(ItemBase& itemBase) {
    if (itemData.goodsClick) itemData.goodsClick(itemBase);
}

// Information and buy buttons.

void ItemBase::BtnMsg_Click() {
    if (!InUse()) return;
    // The box may answer after the cell is gone, so the callback holds it weakly and does nothing
    // once it has expired. OK leads into the same purchase notice as the buy button.
    std::weak_ptr<ItemBase> weak = weak_from_this();
    UIBoxItemInformationController::PopUp(
        itemData.goods->itemID(), InformationPosition(), _goodsCount,
        [weak](UIBoxItemInformationController::ButtonType answer) {
            const std::shared_ptr<ItemBase> self = weak.lock();
            if (self && answer == UIBoxItemInformationController::ButtonType::OK) self->BtnBuy_Click();
        });
    if (_btnMsgClick) _btnMsgClick(*this);
}

// Only opens the notice; the purchase itself starts in BuyConfirmed. An exception while opening is
// logged, and _btnBuyClick still runs afterwards.
void ItemBase::BtnBuy_Click() {
    if (!InUse()) return;
    try {
        std::weak_ptr<ItemBase> weak = weak_from_this();
        UIBoxItemToBuyNoticeController::Open(
            itemData.goods->itemID(), nullptr,
            [weak] {
                if (const std::shared_ptr<ItemBase> self = weak.lock()) self->BuyConfirmed();
            },
            nullptr, "&key.UI_ROOMSHOP_ITEM_POPUP_Title", "&key.UI_ROOMSHOP_ITEM_POPUP_Info",
            "&key.UI_ROOMSHOP_ITEM_POPUP_Confirm");
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::Log(error.what());
    }
    if (_btnBuyClick) _btnBuyClick(*this);
}

void ItemBase::BuyConfirmed() {
    // The local copy keeps the bought entry alive for the purchase callback, even if the cell has
    // been given another entry by then. The callback needs nothing else from the cell, and it
    // reports to analytics only on success.
    const std::shared_ptr<Goods> goods = itemData.goods;
    ShopInterface::Instance().Buy(
        goods,
        [goods](bool success) {
            if (success) BIGameEvent::SetFirstBuyBi(BiEventHome::GAME_POSITION_IN_DESIGN, goods, 0);
        },
        itemData.roomId, 0);
}

BiEventHome::GamePosition ItemBase::InformationPosition() const {
    switch (_goodsshowtype) {
        case GOODSSHOWTYPE::GoodsInsideBag:
        case GOODSSHOWTYPE::GoodsInsideShop:
            return BiEventHome::GAME_POSITION_IN_DESIGN;
        case GOODSSHOWTYPE::GoodsRoomVoting:
            return BiEventHome::GAME_POSITION_VIEW_OTHER;
        case GOODSSHOWTYPE::GoodsPersion:
            return BiEventHome::GAME_POSITION_VIEW_SELF;
        // GoodsOutsideBag and GoodsOutsideShop end here, as they have no position of their own.
        default:
            return BiEventHome::GAME_POSITION_NONE;
    }
}

// Marks and badge.

void ItemBase::SetBorderState(bool show) {
    SetShown(_border, show);
}

void ItemBase::SetMsgAndBuyBtnState(bool msg, bool buy) {
    SetShown(_btnMsg, msg);
    SetShown(_btnBuy, buy);
}

void ItemBase::SetObjAmountShow(bool show) {
    SetShown(_objAmount, show);
}

void ItemBase::SetTxtAmount(int32_t amount) {
    if (_objAmount && _txtamount) _txtamount->SetText(std::to_string(amount));
}

// Callers pass false as well as true, because a pooled cell may still show the lock of its
// previous entry. The level text is written in both cases, but only while the cell holds an entry.
void ItemBase::SetGoodsOverLevel(bool over) {
    if (!_go) return;
    SetShown(_go->TryGetItem(kLockGroup), over);
    const engine::Ref<engine::Text> level = _go->TryGetItem<engine::Text>(kLevelText);
    if (level && InUse()) level->SetText(std::to_string(itemData.goods->itemLevel()));
}

void ItemBase::SetGoodsOverSize(bool over) {
    if (_go) SetShown(_go->TryGetItem(kTooBigGroup), over);
}

int32_t ItemBase::OwnedCount() const {
    return UserData::Instance && InUse() ? UserData::Instance->GetItemOwnedCount(itemData.goods->itemID())
                                         : 0;
}

// With 5 owned and 2 used in the current room the result is 3; with 2 owned and 3 used the
// difference is -1 and the result is 0. The used count is cast to signed before it reaches the
// subtraction, since an unsigned difference would wrap to a huge number. Without a RoomManager
// nothing counts as used.
int32_t ItemBase::FreeCount() const {
    if (!InUse()) return 0;
    const uint32_t used = RoomManager::Instance
                              ? RoomManager::Instance->GetCurrentRoomItemUsedCount(itemData.goods->itemID())
                              : 0;
    const int32_t free = OwnedCount() - static_cast<int32_t>(used);
    return free < 1 ? 0 : free;
}

std::string ItemBase::ThumbnailPath(const Goods& goods) const {
    std::string path = goods.url2d();
    // An empty search string is found at every position and erasing it removes nothing, so the
    // loop below would never end.
    if (_urlHead.empty()) return path;
    // Removes each occurrence of the base, not just a leading one. The search resumes at the place
    // of the cut, so a base that directly follows another is found too.
    for (std::size_t found = path.find(_urlHead); found != std::string::npos;
         found = path.find(_urlHead, found))
        path.erase(found, _urlHead.size());
    return path;
}

// The virtual list's hooks.

void ItemBase::OnInit(UISceneObjectWrapper& go) {
    _urlHead = UrlHead();
    const auto asset = MirelSDK::ResourcesManager::Instance()->LoadResource<engine::Template>(kTemplatePath);
    // The template is loaded only to check that it exists; the children come from the wrapper.
    // When it is missing, the child fields stay unset, which is why the other methods test them
    // before use.
    if (!asset) {
        engine::Log::Error("异常：UI/Remote/Prefabs/UIRes/GoodsItem为空");
        return;
    }
    Global::SetLocal(go.GetSceneObject());
    FindChildren(go);
}

// The paths have to match the object names in the cell template. Txtamount lies below Amount, so
// hiding the badge hides its number too.
void ItemBase::FindChildren(UISceneObjectWrapper& go) {
    ObjGoodsItem = go.GetSceneObject();
    _goodsIcon = go.GetItem<engine::Image>("Icon");
    _textPrice = go.GetItem<engine::Text>("ImageMoney/TxtPrice");
    _imageMoney = go.GetItem<engine::Image>("ImageMoney");
    _objAmount = go.GetItem("Bg/Amount");
    _objredImageSign = go.GetItem("RedImageSign");
    _objBlueImageSign = go.GetItem("BlueImageSign");
    _txtGoodsId = go.GetItem<engine::Text>("GoodsId");
    _objLoading = go.GetItem("Loading");
    _btnBg = go.GetItem<engine::Button>("BtnBg");
    _btnMsg = go.GetItem<engine::Button>("BtnGroup/BtnMsg");
    _btnBuy = go.GetItem<engine::Button>("BtnGroup/BtnBuy");
    _border = go.GetItem("Border");
    _txtamount = go.GetItem<engine::Text>("Bg/Amount/Txtamount");
}

// Expects an entry with goods, which are dereferenced without a test. The resource name must be
// set before SetGoodsItem, because RequestThumbnail, called from there, loads by it.
void ItemBase::OnUse(const ItemData& data) {
    itemData = data;
    _scale = data.scale;
    if (ObjGoodsItem) ObjGoodsItem->GetTransform()->SetLocalScale({_scale, _scale, 1});
    _goods2dResName = PathManager::GetFullUrlFormResPath(data.goods->url2dFullUrl());
    _btnMsgClick = data.btnMsgClick;
    _btnBuyClick = data.btnBuyClick;
    SetGoodsItem(*data.goods);
    // The flag keeps the cell to one package subscription at a time. OnDispose gives the token
    // back and clears the flag, so the next use subscribes again.
    if (UserData::Instance && !_hasPackageToken) {
        std::weak_ptr<ItemBase> weak = weak_from_this();
        _packageToken = UserData::Instance->RegisterOnPackageUpdate([weak](const std::vector<int32_t>& ids) {
            if (const std::shared_ptr<ItemBase> self = weak.lock()) self->RefreshGoodsShowData(&ids);
        });
        _hasPackageToken = true;
    }
    if (!ThumbnailPath(*data.goods).empty()) CreateGoodsItem(*data.goods);
    // Joining comes last, so the list finds the cell already filled. HostList is null while the
    // host window is not open, and the cell then joins no list.
    if (ItemListBase* list = HostList()) list->AddItemToListItemBase(*this);
}

void ItemBase::SetGoodsItem(const Goods& goods) {
    // Has to come before FillTexts, which writes this count into the badge, and before the badge
    // decision below.
    _goodsCount = OwnedCount();
    try {
        FillTexts(goods);
        FillSigns(goods);
        // With 0 owned, a GoodsInsideShop cell hides its badge while a GoodsInsideBag cell shows
        // "0".
        const bool badge = !BadgeOnlyWhenOwned(_goodsshowtype) || _goodsCount > 0;
        SetObjAmountShow(badge);
        SetShown(_imageMoney, _goodsshowtype != GOODSSHOWTYPE::GoodsPersion);
    } catch (const std::exception&) {
        // A failure while filling is logged with the item id, and the cell still gets its icon and
        // buttons.
        engine::Log::Error("异常：" + std::to_string(goods.itemID()));
    }
    if (ObjGoodsItem) {
        ObjGoodsItem->SetActive(true);
        ObjGoodsItem->SetName(std::to_string(goods.itemID()));
        SetShown(_objLoading, true);
        if (_goodsIcon) _goodsIcon->SetSprite(Global::LoadRes<engine::Sprite>(kLoadingSprite));
        RequestThumbnail();
    }
    // BindButtons uses this object's name as the key of the tap binding, so the rename has to come
    // first.
    if (_btnBg) _btnBg->GetSceneObject()->SetName(std::to_string(goods.itemID()));
    BindButtons();
}

void ItemBase::FillTexts(const Goods& goods) {
    if (_imageMoney)
        _imageMoney->SetSprite(
            Global::GetCurrencyRes(StringUtils::StringToUInt(goods.itemPriceType()), false));
    if (_textPrice) _textPrice->SetText(std::to_string(goods.itemPrice()));
    if (_txtGoodsId) {
        _txtGoodsId->SetText(std::to_string(goods.itemID()));
        SetShown(_txtGoodsId, GlobalData::g_ShowId);
    }
    SetTxtAmount(_goodsCount);
}

// The label must match exactly. Any other label hides both signs, which also clears what the
// previous entry left on a pooled cell.
void ItemBase::FillSigns(const Goods& goods) {
    const bool prize = goods.itemLabel() == "prize";
    const bool fresh = goods.itemLabel() == "new";
    SetShown(_objBlueImageSign, prize);
    SetShown(_objredImageSign, fresh);
}

void ItemBase::RequestThumbnail() {
    // The handle of the previous request is released before a new one is made, so the cell holds
    // one thumbnail resource at a time.
    if (_ResObject) _ResObject->Dispose();
    _ResObject.reset();
    if (!NewDecoAssetManager::Instance) return;
    std::weak_ptr<ItemBase> weak = weak_from_this();
    _ResObject = NewDecoAssetManager::Instance->GetRes<engine::Sprite>(
        _goods2dResName, [weak](const std::shared_ptr<engine::Object>& asset) {
            const std::shared_ptr<ItemBase> self = weak.lock();
            // When no asset arrives, the loading sprite and the loading mark stay as SetGoodsItem
            // set them.
            if (!self || !asset) return;
            if (self->_goodsIcon)
                self->_goodsIcon->SetSprite(std::dynamic_pointer_cast<engine::Sprite>(asset));
            SetShown(self->_objLoading, false);
        });
}

void ItemBase::BindButtons() {
    if (!_go) return;
    std::weak_ptr<ItemBase> weak = weak_from_this();
    const auto bind = [&](const std::string& key, void (ItemBase::*click)()) {
        // A key the cell does not have is skipped, so a template may leave out a button.
        if (!_go->TryGetItem(key)) return;
        _go->BindButton(key, [weak, click](engine::Ref<engine::SceneObject>) {
            if (const std::shared_ptr<ItemBase> self = weak.lock()) ((*self).*click)();
        });
    };
    if (_btnBg) bind(_btnBg->GetSceneObject()->Name(), &ItemBase::Goods_Click);
    bind("BtnGroup/BtnMsg", &ItemBase::BtnMsg_Click);
    bind("BtnGroup/BtnBuy", &ItemBase::BtnBuy_Click);
}

void ItemBase::OnExecute(const ItemData&) {
    SetBorderState(false);
    SetMsgAndBuyBtnState(false, false);
    // The count is virtual: the decorating screen's cells show the free count here, the others the
    // owned count.
    SetTxtAmount(ExecuteCount());
}

void ItemBase::OnSelected(bool selected) {
    // Counts are refreshed on deselection as well as on selection. The buy button appears only on
    // a selected cell outside the guide rooms, and the information button is hidden in both cases.
    RefreshGoodsShowData(nullptr);
    SetBorderState(selected);
    const bool inFirstGuideRoom =
        RoomManager::Instance && GuideSyetem::IsGuideRoom(RoomManager::Instance->GetCurrentRoomId());
    SetMsgAndBuyBtnState(false, selected && !inFirstGuideRoom);
}

// Releases what belongs to the entry: the download task, the package subscription, the tap
// listeners and the thumbnail. Marks and sprite are cleared so that the next entry does not start
// with them. A closed host gives a null list, and the removal is then skipped.
void ItemBase::OnDispose() {
    if (CustomDownloadSubsystem::Instance) CustomDownloadSubsystem::Instance->RemoveTask(_goods2dResName);
    if (_hasPackageToken && UserData::Instance) UserData::Instance->UnRegisterOnPackageUpdate(_packageToken);
    _hasPackageToken = false;
    if (_btnBg) _btnBg->onClick.RemoveAll();
    if (_ResObject) _ResObject->Dispose();
    _ResObject.reset();
    SetBorderState(false);
    SetMsgAndBuyBtnState(false, false);
    if (_goodsIcon) _goodsIcon->SetSprite(nullptr);
    if (ItemListBase* list = HostList()) list->RemoveItemFromListItemBase(*this);
}
