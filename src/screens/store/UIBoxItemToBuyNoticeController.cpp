/*
 * Shows an item with its price and leaves the decision to the caller's actions; nothing is bought
 * here. OnOpenWindow fills in price and picture from the goods id, and Open adds the actions and
 * texts on the returned window. Each button runs its action, if there is one, and then closes the
 * dialog. GotoHomeShow is a static helper that uses no dialog state: it opens a design page and
 * sets up the way back from it.
 */
#include "screens/store/UIBoxItemToBuyNoticeController.h"

#include "assets/LocaleConfigManager.h"
#include "game/player/CachedItemData.h"
#include "game/player/Goods.h"
#include "platform/engine/Sprite.h"
#include "screens/common/HiddenLobbyBottom.h"
#include "screens/homeshow/UIHomeShowController.h"
#include "screens/picker/PickerScene.h"
#include "screens/store/GoodsDialogFace.h"
#include "ui/common/Global.h"
#include "ui/window/UIManager.h"

namespace {

void SetKeyText(const engine::Ref<engine::Text>& text, const std::string& key) {
    if (key.empty() || !text) return;
    text->SetText(LocaleConfigManager::Registered().GetLocalizedString(key));
}

}  // namespace

// The lookups in PrivateAwake must have run by the time OpenWindow returns: before that the text
// fields are null and SetAllTxt would skip them, and `openCall` would receive an empty button
// reference.
void UIBoxItemToBuyNoticeController::Open(int32_t goodsId, OpenCall openCall, Action sureCall,
                                          Action cancelCall, const std::string& title,
                                          const std::string& content, const std::string& txtBtn) {
    const engine::Ref<UIBoxItemToBuyNoticeController> window =
        UIManager::Instance()
            ->OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::TipsHasGuide,
                         UIWindowArgs::Of(goodsId))
            .As<UIBoxItemToBuyNoticeController>();
    // When the window does not open, none of the three callbacks runs.
    if (!window) return;
    window->SureCall = std::move(sureCall);
    window->CancelCall = std::move(cancelCall);
    window->SetAllTxt(title, content, txtBtn);
    // Comes last, so the actions and texts are already in place when the caller gets hold of the
    // button.
    if (openCall) openCall(window->ConfirmButton);
}

// The arguments are localization keys, not display text. With only `txtBtn` given, the title and
// description keep what they show and just the button label changes.
void UIBoxItemToBuyNoticeController::SetAllTxt(const std::string& title, const std::string& content,
                                               const std::string& txtBtn) {
    SetKeyText(TitleText, title);
    SetKeyText(ItemDescriptionText, content);
    SetKeyText(TxtBtnSure, txtBtn);
}

void UIBoxItemToBuyNoticeController::PrivateAwake() {
    CloseButton = FindObj("Panel/ImageBg/CloseButton");
    ConfirmButton = FindObj("Panel/ImageBg/ConfirmButton");
    const engine::Ref<engine::SceneObject> background = FindObj("Panel/ImageBg");
    ImageMoney = PickerScene::ChildComponent<engine::Image>(background, "ImageMoney");
    TxtPrice = PickerScene::ChildComponent<engine::Text>(background, "ImageMoney/TxtPrice");
    GoodsIcon = PickerScene::ChildComponent<engine::Image>(background, "Icon");
    Loading = FindObj("Panel/ImageBg/Loading");
    TitleText = PickerScene::ChildComponent<engine::Text>(background, "TitleText");
    ItemDescriptionText = PickerScene::ChildComponent<engine::Text>(background, "ItemDescriptionText");
    TxtBtnSure = PickerScene::ChildComponent<engine::Text>(background, "ConfirmButton/Text");
    BindEvent("Panel/ImageBg/CloseButton", [this](engine::Ref<engine::SceneObject>) { OnClose(); });
    BindEvent("Panel/ImageBg/ConfirmButton", [this](engine::Ref<engine::SceneObject>) { OnConfirm(); });
}

void UIBoxItemToBuyNoticeController::OnOpenWindow(const UIWindowArgs& objs) {
    const int32_t* goodsId = objs.Get<int32_t>(0);
    if (!goodsId) return;
    _goodsID = *goodsId;
    const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(_goodsID);
    if (!goods) return;
    GoodsDialogFace::ShowPrice(*goods, ImageMoney, TxtPrice);
    RequestPicture(*goods);
}

void UIBoxItemToBuyNoticeController::RequestPicture(const Goods& goods) {
    // Clears the icon before the request, so no earlier picture shows beside the new item's price
    // while loading.
    if (GoodsIcon) GoodsIcon->SetSprite(nullptr);
    PickerScene::Show(Loading, true);
    const engine::Ref<UIBoxItemToBuyNoticeController> self = SelfRef<UIBoxItemToBuyNoticeController>();
    _resObject =
        GoodsDialogFace::RequestThumbnail(goods, [self](const std::shared_ptr<engine::Object>& asset) {
            if (!self) return;
            // The mark goes down even when nothing loaded. The cast of a null asset, or of one
            // that is not a Sprite, gives null, so the icon then stays empty.
            PickerScene::Show(self->Loading, false);
            if (self->GoodsIcon) self->GoodsIcon->SetSprite(std::dynamic_pointer_cast<engine::Sprite>(asset));
        });
}

void UIBoxItemToBuyNoticeController::GotoHomeShow(std::shared_ptr<RoomSolution> roomSolution, bool isOwn) {
    if (!roomSolution) return;
    UIManager::Instance()->OpenWindow(UIHomeShowController::kWindowName, UIWindowType::PopupTip,
                                      UIWindowLayer::Normal, UIWindowArgs::Of(std::move(roomSolution), isOwn));
    HiddenLobbyBottom bottom;
    bottom.Hide();
    // The back action outlives this function, so it carries its own copy of `bottom`, taken after
    // Hide so that it holds the state Hide left. The lambda is mutable so that Restore can change
    // that copy.
    Global::SetLobbyTopBackBtn(true, [bottom]() mutable {
        bottom.Restore();
        UIManager::Instance()->CloseWindow(UIHomeShowController::kWindowName, true);
        // Last: this replaces the running action.
        Global::SetLobbyTopBackBtn(false, nullptr);
    });
}

void UIBoxItemToBuyNoticeController::OnClose() {
    // CancelCall belongs to this button alone: a close that comes from elsewhere runs neither
    // action.
    if (CancelCall) CancelCall();
    CloseWindowWithinUIMgr(true);
}

void UIBoxItemToBuyNoticeController::OnConfirm() {
    if (SureCall) SureCall();
    CloseWindowWithinUIMgr(true);
}

// The picture handle is kept until the window is destroyed, so merely disabling the dialog does
// not release it. A thumbnail arriving later finds `self` empty and is ignored.
void UIBoxItemToBuyNoticeController::OnDestroy() {
    if (_resObject) _resObject->Dispose();
    _resObject.reset();
}
