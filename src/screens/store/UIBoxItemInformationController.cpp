/*
 * Shows one catalogue item and passes the player's choice back to the opener. The goods id and
 * position travel as window arguments, while PopUp sets the callback and the amount on the window
 * it gets back. The thumbnail loads asynchronously, and resSprite holds its handle until the next
 * request or until the window is disabled. Both buttons end in Answer, which runs the callback
 * before closing.
 */
#include "screens/store/UIBoxItemInformationController.h"

#include <optional>
#include <string>

#include "analytics/BIGameEvent.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableRoom_ItemCol.h"
#include "assets/tables/rows/TableRoom_ItemMat.h"
#include "game/player/CachedItemData.h"
#include "game/player/Goods.h"
#include "platform/engine/Sprite.h"
#include "screens/picker/PickerScene.h"
#include "screens/store/GoodsDialogFace.h"
#include "ui/window/UIManager.h"

namespace {

using PickerScene::Show;

// The attribute of the row `id` of an attribute table into `text`, unless there is no such row.
template <class Row>
void ShowAttribute(const engine::Ref<engine::Text>& text, int32_t id) {
    const std::optional<Row> row = MirelSDK::TableManager::Instance()->GetTableByID<Row>(id);
    if (row && text) text->SetText(row->Item_Attribute);
}

}  // namespace

void UIBoxItemInformationController::PopUp(int32_t goodsID, BiEventHome::GamePosition gamePosition,
                                           int32_t showCount, ClickCallback onClickOkCancel) {
    const engine::Ref<UIBoxItemInformationController> window =
        UIManager::Instance()
            ->OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips,
                         UIWindowArgs::Of(goodsID, gamePosition))
            .As<UIBoxItemInformationController>();
    // With no window the callback is dropped, so the opener gets no answer.
    if (!window) return;
    window->_onClickOkCancel = std::move(onClickOkCancel);
    window->SetCount(showCount);
}

// Zero is an amount like any other: 0 shows "0" with the icon, while -1 empties the text and hides
// the icon.
void UIBoxItemInformationController::SetCount(int32_t count) {
    const bool shown = count >= 0;
    if (Txtamount) Txtamount->SetText(shown ? std::to_string(count) : std::string());
    Show(AmountIcon, shown);
}

void UIBoxItemInformationController::PrivateAwake() {
    const engine::Ref<engine::SceneObject> panel = FindObj("Panel");
    Show(panel, false);
    BtnClose = FindObj("Panel/BtnClose");
    BtnSure = FindObj("Panel/BtnSure");
    Icon = PickerScene::ChildComponent<engine::Image>(panel, "Icon");
    ImageMoney = PickerScene::ChildComponent<engine::Image>(panel, "ImageMoney");
    TxtPrice = PickerScene::ChildComponent<engine::Text>(panel, "ImageMoney/TxtPrice");
    TxtColor = PickerScene::ChildComponent<engine::Text>(panel, "Color/TxtColor");
    TxtMaterial = PickerScene::ChildComponent<engine::Text>(panel, "Material/TxtMaterial");
    Loading = PickerScene::Child(panel, "Loading");
    AmountIcon = PickerScene::Child(panel, "Amount");
    Txtamount = PickerScene::ChildComponent<engine::Text>(panel, "Amount/Txtamount");
    Show(panel, true);
    // The handlers capture a bare `this`, so they rely on the bindings ending with the window.
    BindEvent("Panel/BtnClose", [this](engine::Ref<engine::SceneObject>) { Answer(ButtonType::Cancel); });
    BindEvent("Panel/BtnSure", [this](engine::Ref<engine::SceneObject>) { Answer(ButtonType::OK); });
}

void UIBoxItemInformationController::OnOpenWindow(const UIWindowArgs& objs) {
    const int32_t* goodsID = objs.Get<int32_t>(0);
    // Without an id nothing below runs, and no view event is sent either.
    if (!goodsID) return;
    _goodsID = *goodsID;
    const BiEventHome::GamePosition* position = objs.Get<BiEventHome::GamePosition>(1);
    // Sent before the catalogue lookup, so opening an unknown id is reported too. A missing
    // position is reported as GAME_POSITION_NONE.
    BIGameEvent::SetData(BiEventHome::GAME_EVENT_VIEW_DECOR,
                         position ? *position : BiEventHome::GAME_POSITION_NONE, "success",
                         std::to_string(_goodsID), "", "", 0, false);
    // The waiting state has to be set before Fill: if the thumbnail were delivered during the
    // request, setting it afterwards would hide the picture again.
    Show(Loading, true);
    if (Icon) Icon->GetSceneObject()->SetActive(false);
    if (const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(_goodsID)) Fill(*goods);
}

void UIBoxItemInformationController::Fill(const Goods& goods) {
    RequestPicture(goods);
    GoodsDialogFace::ShowPrice(goods, ImageMoney, TxtPrice);
    // The goods' colour and material are row ids in two separate tables; the text shown is the
    // row's Item_Attribute.
    ShowAttribute<TableRoom_ItemCol>(TxtColor, goods.itemColor());
    ShowAttribute<TableRoom_ItemMat>(TxtMaterial, goods.itemMaterial());
}

void UIBoxItemInformationController::RequestPicture(const Goods& goods) {
    // Releases the previous handle first, so that resSprite never drops one undisposed when it is
    // overwritten below.
    DisposePicture();
    // The callback may come after the window is gone, so it holds a Ref it can test instead of
    // `this`.
    const engine::Ref<UIBoxItemInformationController> self = SelfRef<UIBoxItemInformationController>();
    resSprite =
        GoodsDialogFace::RequestThumbnail(goods, [self](const std::shared_ptr<engine::Object>& asset) {
            // A null asset means nothing loaded: the loading mark stays and the icon remains
            // hidden.
            if (!self || !asset) return;
            Show(self->Loading, false);
            if (!self->Icon) return;
            self->Icon->GetSceneObject()->SetActive(true);
            self->Icon->SetSprite(std::dynamic_pointer_cast<engine::Sprite>(asset));
        });
}

// The reset makes a repeated call harmless, as when a window is disabled before any picture was
// requested.
void UIBoxItemInformationController::DisposePicture() {
    if (resSprite) resSprite->Dispose();
    resSprite.reset();
}

void UIBoxItemInformationController::Answer(ButtonType answer) {
    if (_onClickOkCancel) _onClickOkCancel(answer);
    CloseWindowWithinUIMgr(true);
}

// Enabling the window again does not bring the picture back; only OnOpenWindow leads to a new
// request.
void UIBoxItemInformationController::OnDisable() {
    DisposePicture();
}
