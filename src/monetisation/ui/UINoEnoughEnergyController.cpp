/*
 * Asks the player how to go on when a commit lacks energy. Popup opens the window and passes in
 * the gem price, which OnBuy later compares with the balance. With enough gems it sends an
 * exchange to the server and resumes the commit through the open bottom bar; with too few it shows
 * the gem-shortage box. The rating button gives the room up and opens the lobby instead.
 */
#include "monetisation/ui/UINoEnoughEnergyController.h"

#include "assets/LocaleConfigManager.h"
#include "game/RoomManager.h"
#include "game/commands/ServerCMD.h"
#include "game/player/UserData.h"
#include "game/player/UserUtils.h"
#include "monetisation/ui/InHomeBottomBar.h"
#include "monetisation/ui/UIShopController.h"
#include "ui/common/Global.h"
#include "ui/lobby/UILobbyBottomController.h"
#include "ui/window/UIManager.h"

namespace {

constexpr uint32_t kEnergy = 1001;
constexpr uint32_t kGem = 1003;

// Room id for the shop and the exchange request; 0 when there is no room manager.
uint32_t CurrentRoomId() { return RoomManager::Instance ? RoomManager::Instance->GetCurrentRoomId() : 0; }

}  // namespace

void UINoEnoughEnergyController::Popup(uint64_t gem) {
    const engine::Ref<UINoEnoughEnergyController> window =
        UIManager::Instance()
            ->OpenWindow(kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips)
            .As<UINoEnoughEnergyController>();
    if (window) window->SetGem(gem);
}

void UINoEnoughEnergyController::SetGem(uint64_t gem) {
    // The price is kept even when the text node is missing, since OnBuy works from this field and
    // not from the label.
    _needGem = static_cast<int64_t>(gem);
    if (_txtContent) {
        _txtContent->SetText(LocaleConfigManager::Registered().GetLocalizedStringWithFormats(
            "&key.UI_ITEM_BUY_FAILEDLACKENERGY_Content", {FormatArg(gem)}));
    }
}

void UINoEnoughEnergyController::OnGemLack() {
    Global::ShowMsgBox("&key.UI_POPUP_CONFIRM_Title", "&key.UI_ITEM_BUY_FAILEDLACKGEM_Content", "&key.UI_BUTTON_OK",
                       [] { UIShopController::PopupGem(static_cast<int>(CurrentRoomId())); }, true);
}

void UINoEnoughEnergyController::PrivateAwake() {
    _txtContent = GetItem<engine::Text>("Txt");
    BindEvent("BtnClose", [this](engine::Ref<engine::SceneObject>) { CloseWindowWithinUIMgr(true); });
    BindEvent("BtnBuy", [this](engine::Ref<engine::SceneObject>) { OnBuy(); });
    BindEvent("BtnRating", [this](engine::Ref<engine::SceneObject>) { OnRating(); });
}

void UINoEnoughEnergyController::OnBuy() {
    // An exact balance is enough: with a price of 30, 30 gems go on to the exchange and 29 open
    // the shortage box.
    if (UserData::Registered().getRes(static_cast<int32_t>(kGem)) < _needGem) {
        OnGemLack();
    } else {
        const auto expectedEnergy = static_cast<uint32_t>(UserUtils::Gem2Enegy(_needGem));
        ServerCMD::ExchangeResource(kGem, static_cast<uint32_t>(_needGem), kEnergy, expectedEnergy, CurrentRoomId(),
                                    [](bool success) {
                                        // The reply can arrive after this dialog has closed, so
                                        // the callback captures nothing of it and looks up the bar
                                        // at that moment. If the decorating screen has closed
                                        // meanwhile, the bar is null and nothing is resumed.
                                        InHomeBottomBar* bar = InHomeBottomBar::Opened();
                                        if (success && bar) bar->TryBuyItemOneByOne();
                                    });
    }
    CloseWindowWithinUIMgr(true);
}

void UINoEnoughEnergyController::OnRating() {
    // The room is given up before the lobby window is opened; without an open bar only the window
    // switch happens.
    if (InHomeBottomBar* bar = InHomeBottomBar::Opened()) bar->GiveUp();
    CloseWindowWithinUIMgr(true);
    UIManager::Instance()->OpenWindow(UILobbyBottomController::kWindowName, UIWindowType::PopupTip,
                                      UIWindowLayer::MainBottomBar,
                                      UIWindowArgs::Of(UILobbyBottomController::LOBBYBOTTOMCHILD::RateUI));
}
