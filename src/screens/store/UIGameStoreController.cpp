/*
 * Drives the store tab as two views of one window, the type list and the picker with its detail
 * panel. PrivateAwake resolves the scene objects and builds the picker, OnOpenWindow fills the
 * type list, and a tap on a type reaches SetShowGoods, which hands the picker a callback that
 * feeds the reported cell to SetUpMsgData. The item id stored there drives both the owned count
 * and the purchase. The picture handle is replaced on each selection, so one large picture load is
 * held at a time.
 */
#include "screens/store/UIGameStoreController.h"

#include "analytics/BIGameEvent.h"
#include "assets/CustomDownloadSubsystem.h"
#include "assets/LocaleConfigManager.h"
#include "assets/NewDecoAssetManager.h"
#include "assets/deco/PathManager.h"
#include "assets/resources/ResourcesManager.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableRoom_ItemCol.h"
#include "assets/tables/rows/TableRoom_ItemMat.h"
#include "framework/utils/StringUtils.h"
#include "game/player/CachedItemData.h"
#include "game/player/Goods.h"
#include "game/player/ShopInterface.h"
#include "game/player/UserData.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "screens/picker/ItemBase.h"
#include "screens/picker/PickerScene.h"
#include "screens/store/UIBoxItemToBuyNoticeController.h"
#include "ui/common/Global.h"

namespace {

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    PickerScene::Show(object, shown);
}

// A null component becomes a null object here instead of being dereferenced, so callers may pass
// widgets that were not found in the layout.
template <class Component>
void SetShown(const engine::Ref<Component>& component, bool shown) {
    PickerScene::Show(component ? component->GetSceneObject() : nullptr, shown);
}

// The table row's attribute text, when the table has the row.
template <class Row>
void SetAttributeText(const engine::Ref<engine::Text>& text, int id) {
    const std::optional<Row> row = MirelSDK::TableManager::Instance()->GetTableByID<Row>(id);
    // Without a table row the label keeps its present text.
    if (row && text) text->SetText(row->Item_Attribute);
}

std::string Localised(const std::string& key) {
    return LocaleConfigManager::Registered().GetLocalizedString(key);
}

}  // namespace

void UIGameStoreController::PrivateAwake() {
    _showtype = SHOWTYPE::ShowGoods;
    SelectUI = Global::GetParObjByPlatform(GetSceneObject(), "SelectUIIPAD", "SelectUI");
    UIGameStoreTypes = GetItem("UIGameStoreTypes");
    GoodsTypeGrid = GetItem("GoodsScrollView/Viewport/GoodsGrid", UIGameStoreTypes);
    Msg = GetItem("Msg");
    // Loading, Icon and the other widgets of the panel are looked up beneath Msg, so Msg has to be
    // resolved before them. TxtPrice likewise hangs under ImageMoney and needs that one first.
    Loading = GetItem("Loading", Msg);
    GoodsGrid = GetItem("ChooseGoodsItem/GoodsScrollView/Viewport/GridV/GoodsGridOwn", SelectUI);
    Icon = GetItem<engine::Image>("Icon", Msg);
    Txtamount = GetItem<engine::Text>("Amount/Txtamount", Msg);
    ImageMoney = GetItem<engine::Image>("ImageMoney", Msg);
    TxtPrice = GetItem<engine::Text>("TxtPrice", ImageMoney ? ImageMoney->GetSceneObject() : nullptr);
    TxtColor = GetItem<engine::Text>("Color/TxtColor", Msg);
    TxtMaterial = GetItem<engine::Text>("Material/TxtMaterial", Msg);
    BtnBuy = GetItem<engine::Button>("BtnSure", Msg);
    BindEvent("BtnSure", [this](engine::Ref<engine::SceneObject>) {
        // The goods are looked up at the moment of the tap from _currentItemTid, so this one
        // binding serves whichever item is selected later.
        BtnBuy_Click(CachedItemData::Instance().GetGoodsById(_currentItemTid));
    }, Msg);
    // The picker works on SelectUI, so it can be built only once that object has been resolved
    // above.
    _setChangeShopOrBag = std::make_unique<SetChangeShopOrBag>(WHEREFORM::FromOutSideRoom, SelectUI, nullptr);
    if (UserData::Instance) {
        // The callback holds a bare this pointer. The token is kept so that OnDestroy can
        // unregister it before the controller goes.
        _packageToken = UserData::Instance->RegisterOnPackageUpdate([this](const std::vector<int32_t>&) {
            SetGoodsCountShow();
        });
        _listening = true;
    }
}

void UIGameStoreController::OnOpenWindow(const UIWindowArgs&) {
    if (Global::IsQiLiuHai() && UIGameStoreTypes) {
        const engine::Ref<engine::RectTransform> rect = UIGameStoreTypes->GetComponent<engine::RectTransform>();
        // Lowers the top edge and leaves the bottom edge where it is: with a maximum y of 0 and an
        // offset of 80 the new maximum is -80. The shift is relative to the present value, so
        // running it twice on one window would lower the list twice.
        if (rect) rect->SetOffsetMax(rect->OffsetMax() - glm::vec2(0, Global::IphoneXoffset.y));
    }
    SetShowGoodsType();
}

// Appends buttons to the grid without emptying it first, so a second call on the same window would
// double the list. For that reason BackToTypes merely shows the existing list again.
void UIGameStoreController::SetShowGoodsType() {
    SetShown(UIGameStoreTypes, true);
    const auto source =
        MirelSDK::ResourcesManager::Instance()->LoadResource<engine::Template>(kTypeItemTemplate);
    // AddTypeButton dereferences both the template and the grid unchecked and relies on this test.
    if (!source || !GoodsTypeGrid) return;
    for (const TableRoom_ItemType& row : MirelSDK::TableManager::Instance()->GetTable<TableRoom_ItemType>())
        AddTypeButton(*source, row);
}

// The row's id travels in the button's object name: a row with id 7 gives a button named "7",
// which btnType_Click turns back into the number 7.
void UIGameStoreController::AddTypeButton(const engine::Template& source, const TableRoom_ItemType& row) {
    const engine::Ref<engine::SceneObject> item = source.Instantiate(GoodsTypeGrid->GetTransform());
    if (const auto icon = GetItem<engine::Image>("Icon", item))
        icon->SetSprite(Global::LoadRes<engine::Sprite>(row.Item_ShopRes));
    if (const auto type = GetItem<engine::Text>("TxtType", item)) type->SetText(row.Item_Attribute);
    if (const engine::Ref<engine::SceneObject> button = GetItem("BtnBg", item)) {
        // The rename has to come before BindEvent, which is given the new name to find the button
        // under this item.
        button->SetName(std::to_string(row.id));
        BindEvent(button->Name(), [this](engine::Ref<engine::SceneObject> clicked) { btnType_Click(clicked); },
                  item);
    }
}

// A null button yields type id 0, and that value is still passed on to SetShowGoods.
void UIGameStoreController::btnType_Click(const engine::Ref<engine::SceneObject>& button) {
    const int32_t typeId = button ? StringUtils::StringToInt(button->Name()) : 0;
    BIGameEvent::SetData(BiEventHome::GAME_EVENT_DECOR_SHOP_CAT_OPEN, BiEventHome::GAME_POSITION_NONE, "success",
                         "", "", "", 0, false);
    SetShowGoods(typeId);
}

// Switches from the type list to the picker. The panel is blanked before RunLogic starts, because
// a cell reported during that call would otherwise have its details wiped straight afterwards.
void UIGameStoreController::SetShowGoods(int32_t typeId) {
    SetShown(UIGameStoreTypes, false);
    _hiddenBottom.Hide();
    ResetUpMsg();
    _setChangeShopOrBag->RunLogic(0, typeId, 0, nullptr, 0, [this](ItemBase& cell) { SetUpMsgData(cell); });
    // The top bar keeps this action after the method returns, so it holds a reference to the
    // window and tests it instead of capturing this.
    Global::SetLobbyTopBackBtn(true, [self = SelfRef<UIGameStoreController>()] {
        if (self) self->BackToTypes();
    });
}

// Undoes SetShowGoods but keeps the picker object for the next type. Dropping the picture load
// also stops a late arrival from showing Icon while the type list is up.
void UIGameStoreController::BackToTypes() {
    _hiddenBottom.Restore();
    _setChangeShopOrBag->ClearFiltrateData();
    DisposePicture();
    _setChangeShopOrBag->DisposeItemList();
    SetShown(UIGameStoreTypes, true);
    // Last: this replaces the running action.
    Global::SetLobbyTopBackBtn(false, nullptr);
}

// Puts the panel into its state before a selection: busy mark on, no price, no buy button, and the
// owned label without a number because no item has been reported yet.
void UIGameStoreController::ResetUpMsg() {
    if (Icon) Icon->SetSprite(nullptr);
    SetShown(Icon, false);
    SetShown(Loading, true);
    if (TxtColor) TxtColor->SetText("");
    if (TxtMaterial) TxtMaterial->SetText("");
    SetShown(ImageMoney, false);
    if (Txtamount) Txtamount->SetText(Localised(kOwnedLabel));
    SetShown(BtnBuy, false);
}

// Fills the panel from the reported cell. A cell without goods changes nothing, so the panel and
// _currentItemTid stay as they were.
void UIGameStoreController::SetUpMsgData(ItemBase& itemBase) {
    const std::shared_ptr<Goods> goods = itemBase.itemData.goods;
    if (!goods) return;
    // Must be set before SetGoodsCountShow below, which reads the id from this field and not from
    // a parameter.
    _currentItemTid = goods->itemID();
    LoadLargePicture(*goods);
    SetShown(ImageMoney, true);
    SetShown(BtnBuy, true);
    SetGoodsCountShow();
    if (ImageMoney)
        ImageMoney->SetSprite(Global::GetCurrencyRes(StringUtils::StringToUInt(goods->itemPriceType()), false));
    if (TxtPrice) TxtPrice->SetText(std::to_string(goods->itemPrice()));
    SetAttributeRows(*goods);
}

void UIGameStoreController::LoadLargePicture(const Goods& goods) {
    SetShown(Icon, false);
    SetShown(Loading, true);
    // The former load is dropped before the new one starts. If item A is still loading when B is
    // chosen, A's picture can no longer arrive late and cover B's.
    DisposePicture();
    // Without the asset manager no load starts and the busy mark stays on.
    if (!NewDecoAssetManager::Instance) return;
    // The handle is disposed with the window, and a disposed handle calls nobody.
    _resObject = NewDecoAssetManager::Instance->GetRes<engine::Sprite>(
        PathManager::GetFullUrlFormResPath(goods.url2dLargeFullUrl()),
        [this](const std::shared_ptr<engine::Object>& asset) {
            SetShown(Icon, true);
            SetShown(Loading, false);
            if (Icon) Icon->SetSprite(std::dynamic_pointer_cast<engine::Sprite>(asset));
        });
}

// May be called repeatedly or with nothing loaded, since the handle is cleared after its disposal.
void UIGameStoreController::DisposePicture() {
    if (_resObject) _resObject->Dispose();
    _resObject.reset();
}

void UIGameStoreController::SetAttributeRows(const Goods& goods) {
    SetAttributeText<TableRoom_ItemCol>(TxtColor, goods.itemColor());
    SetAttributeText<TableRoom_ItemMat>(TxtMaterial, goods.itemMaterial());
}

void UIGameStoreController::SetGoodsCountShow() {
    // Runs on a selection and again on package updates, so the number follows the inventory while
    // the panel stays open. Without user data the count is 0.
    const int32_t owned = UserData::Instance ? UserData::Instance->GetItemOwnedCount(_currentItemTid) : 0;
    if (Txtamount) Txtamount->SetText(Localised(kOwnedLabel) + std::to_string(owned));
}

// Opens the confirmation box; the purchase itself runs from its confirm callback. The callbacks
// hold the goods and nothing of this window, so a later selection cannot change what is bought and
// the window may close meanwhile.
void UIGameStoreController::BtnBuy_Click(const std::shared_ptr<Goods>& goods) {
    if (!goods) return;
    UIBoxItemToBuyNoticeController::Open(
        goods->itemID(), nullptr,
        [goods] {
            ShopInterface::Instance().Buy(
                goods,
                [goods](bool success) {
                    // The purchase is reported only once the shop answers with success.
                    if (success) BIGameEvent::SetFirstBuyBi(BiEventHome::GAME_POSITION_IN_DESIGN, goods, 0);
                },
                0, 0);
        },
        nullptr, "&key.UI_ROOMSHOP_ITEM_POPUP_Title", "&key.UI_ROOMSHOP_ITEM_POPUP_Info",
        "&key.UI_ROOMSHOP_ITEM_POPUP_Confirm");
}

void UIGameStoreController::OnFrame(float) {
    // The picker gets its per-frame update from here.
    if (_setChangeShopOrBag) _setChangeShopOrBag->DoUpdata();
}

// Releases what the window holds. The null tests let it run even if PrivateAwake never built the
// picker.
void UIGameStoreController::OnDestroy() {
    if (_setChangeShopOrBag) _setChangeShopOrBag->DisposeItemList();
    _setChangeShopOrBag.reset();
    DisposePicture();
    if (Icon) Icon->SetSprite(nullptr);
    // _listening tells a real token from the default one, and the user data may already be gone
    // when the window is destroyed.
    if (_listening && UserData::Instance) UserData::Instance->UnRegisterOnPackageUpdate(_packageToken);
    _listening = false;
    if (CustomDownloadSubsystem::Instance) CustomDownloadSubsystem::Instance->CancelAllDownloading();
}
