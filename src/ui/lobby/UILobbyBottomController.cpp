/*
 * Switches the lobby between its tabs. A press goes through Btn_Click, which finds the tab by the
 * button's object name, moves the slider, sends analytics, repaints the tab pictures, closes the
 * old tab's window and opens the next. PrivateAwake must have bound the buttons before
 * OnOpenWindow, because opening presses the requested tab's button through the same path.
 * nowSelectBtnName and nowShowUI carry the selection from one press to the next. The mail badge
 * and the end of the popups reach the bar through listeners that OnDestroy takes back.
 */
#include "ui/lobby/UILobbyBottomController.h"

#include <exception>

#include "analytics/BIGameEvent.h"
#include "assets/resources/ResourcesManager.h"
#include "game/cache/CachedEmail.h"
#include "game/cache/CachedVoteData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Image.h"
#include "ui/GuideSyetem.h"
#include "ui/RedSpotSystem.h"
#include "ui/common/Global.h"
#include "ui/popup/UIPopupManager.h"
#include "ui/window/UIManager.h"

namespace {

constexpr const char* kVoteWindow = "UIVote";

// The analytics event of each slider position (the room-list tab sends none).
void SendTabEvent(int sliderIndex) {
    const auto send = [](BiEventHome::GameEventType type, bool isAuto) {
        BIGameEvent::SetData(type, BiEventHome::GAME_POSITION_NONE, "success", "", "", "", 0, isAuto);
    };
    if (sliderIndex == 1) send(BiEventHome::GAME_EVENT_FUNNEL_TAP_VOTE_TAB, true);
    if (sliderIndex == 2) send(BiEventHome::GAME_EVENT_DECOR_SHOP_OPEN, false);
    if (sliderIndex == 3) send(BiEventHome::GAME_EVENT_FUNNEL_TAP_INFO_TAB, false);
}

}  // namespace

// Matches the exact object name, so these names must equal those of the buttons bound in
// PrivateAwake. The table is static, so the returned pointer stays valid; null means the name
// belongs to no tab.
const UILobbyBottomController::Tab* UILobbyBottomController::FindTab(const std::string& buttonName) {
    static constexpr Tab kTabs[] = {{"BtnLobby", 0, "UIChapterSelect"},
                                    {"BtnRate", 1, kVoteWindow},
                                    {"BtnShop", 2, "UIGameStore"},
                                    {"BtnOwn", 3, "UIPersonal"}};
    for (const Tab& tab : kTabs) {
        if (buttonName == tab.buttonName) return &tab;
    }
    return nullptr;
}

void UILobbyBottomController::PrivateAwake() {
    // One handler serves all four buttons and tells them apart by the object passed in. It tests
    // its self reference first, so a click that outlives the bar does nothing.
    const auto click = [self = SelfRef<UILobbyBottomController>()](engine::Ref<engine::SceneObject> button) {
        if (self) self->Btn_Click(button);
    };
    BtnLobby = BindEvent("Bottom/BtnLobby", click);
    BtnRate = BindEvent("Bottom/BtnRate", click);
    BtnShop = BindEvent("Bottom/BtnShop", click);
    BtnOwn = BindEvent("Bottom/BtnOwn", click);
    // Searched under BtnOwn; without that button there is no badge, and SetRedSpotPersonal skips
    // it.
    RedSpot = BtnOwn ? FindObj("RedSpot", BtnOwn) : nullptr;
    ObjBtnSlider = FindObj("Bottom/BtnSlider");
    arrBtn = {BtnLobby, BtnRate, BtnShop, BtnOwn};
    Global::SetLobbyTopBackBtn(false, nullptr);
    _popups = UIPopupManager::Instance();
    _popingEndToken = _popups->RegisterOnPopingEnd([self = SelfRef<UILobbyBottomController>()] {
        if (self) self->_SetGuide();
    });
}

void UILobbyBottomController::OnOpenWindow(const UIWindowArgs& objs) {
    // Reopening the open bar must not add a second badge listener.
    RedSpotSystem* redSpots = RedSpotSystem::Instance;
    if (redSpots && !_listeningBadge) {
        _badgeToken = redSpots->DlgtHasRedSpotEmail.Add(&UILobbyBottomController::SetRedSpotPersonal);
        _listeningBadge = true;
    }
    // Comes after the listener is added, so a badge state announced during this call is not
    // missed.
    if (redSpots) redSpots->GetEmailRedSpot();
    if (ObjBtnSlider) {
        // One stop for each tab index, about a third apart: BtnShop, index 2, stands at 0.66.
        // Built before the Btn_Click below, which moves it.
        _btnSlider = std::make_unique<BtnSlider>(
            ObjBtnSlider, std::vector<BtnSlider::PosItemData>{
                              {0, "", "", ""}, {0.33f, "", "", ""}, {0.66f, "", "", ""}, {1, "", "", ""}});
    }
    // A press does not write this field. Opened with Shop and then switched to BtnOwn by hand, the
    // bar goes back to Shop when it is next opened without an argument.
    if (const LOBBYBOTTOMCHILD* child = objs.Get<LOBBYBOTTOMCHILD>(0)) _lobbyBottomChild = *child;
    Btn_Click(ButtonOf(_lobbyBottomChild));
    if (Global::Hooks().openAds) Global::Hooks().openAds();
}

engine::Ref<engine::SceneObject> UILobbyBottomController::ButtonOf(LOBBYBOTTOMCHILD child) const {
    switch (child) {
        case LOBBYBOTTOMCHILD::RateUI:
            return BtnRate;
        case LOBBYBOTTOMCHILD::Shop:
            return BtnShop;
        case LOBBYBOTTOMCHILD::Own:
            return BtnOwn;
        default:
            return BtnLobby;
    }
}

void UILobbyBottomController::Btn_Click(const engine::Ref<engine::SceneObject>& button) {
    // Comes before the early return, so the guide hears of a press on the selected tab too.
    if (GuideSyetem* guide = GuideSyetem::Instance) guide->Guide_Click();
    const std::string name = button ? button->Name() : "";
    // Pressing the selected tab again would otherwise close and reopen its window. The empty test
    // lets the very first selection through, even with a null button.
    if (!nowSelectBtnName.empty() && name == nowSelectBtnName) return;
    Global::SetLobbyTopBackBtn(false, nullptr);
    const Tab* tab = FindTab(name);
    if (tab) {
        if (_btnSlider) _btnSlider->SetPos(tab->sliderIndex);
        SendTabEvent(tab->sliderIndex);
    }
    // Set before SetTabPictures, which compares each button with it.
    nowSelectBtnName = name;
    SetTabPictures();
    CloseLastUI();
    nowShowUI = UIManager::Instance()->OpenWindow(tab ? tab->windowName : "", UIWindowType::PopupTip,
                                                  UIWindowLayer::Normal, UIWindowArgs::Of(nullptr));
}

void UILobbyBottomController::SetTabPictures() {
    MirelSDK::ResourcesManager& resources = *MirelSDK::ResourcesManager::Instance();
    for (const engine::Ref<engine::SceneObject>& button : arrBtn) {
        if (!button) continue;
        const engine::Ref<engine::Image> image = button->GetComponent<engine::Image>();
        if (!image) continue;
        const std::string& name = button->Name();
        // With BtnShop selected, its picture is "ui_BtnShop_1" while BtnOwn gets "ui_BtnOwn".
        const std::string picture = FindTab(name) ? "ui_" + name : "";
        const std::string selected = name == nowSelectBtnName ? "_1" : "";
        image->SetSprite(resources.LoadResource<engine::Sprite>(kTabPicturePath + picture + selected, false, true));
    }
}

void UILobbyBottomController::CloseLastUI() {
    if (!nowShowUI) return;
    // The name is read while the window still exists; the next line destroys it.
    const bool wasVoting = nowShowUI->WindowName() == kVoteWindow;
    nowShowUI->CloseWindowWithinUIMgr(true);
    if (wasVoting) CachedVoteData::Instance().GetVoteRoom(false, nullptr);
    nowShowUI = {};
}

// Static, so the event holds no bar: the open one is looked up on each call, and without one
// nothing happens. An exception is logged here and does not travel into the code that raised the
// event.
void UILobbyBottomController::SetRedSpotPersonal(bool showRedSpot) {
    try {
        const engine::Ref<UILobbyBottomController> bar = UIManager::Instance()->GetOpenedWindow<UILobbyBottomController>();
        if (bar && bar->RedSpot) bar->RedSpot->SetActive(showRedSpot);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("UILobbyBottomController.SetRedSpotPersonal: ") + error.what());
    }
}

// Runs when the popups have ended, and shows the step only if there is mail. The callback captures
// nothing, so it does not depend on the bar still existing.
void UILobbyBottomController::_SetGuide() {
    GuideSyetem* guide = GuideSyetem::Instance;
    if (!guide || CachedEmail::Instance().DicMail().empty()) return;
    guide->GuideShow(BtnOwn, kProfileGuide, [](bool) {
        BIGameEvent::SetData(BiEventHome::GAME_EVENT_FUNNEL_TAP_INFO_TAB_GUIDE, BiEventHome::GAME_POSITION_NONE,
                             "success", "", "", "", 0, false);
    });
}

void UILobbyBottomController::OnFrame(float) {
    if (_btnSlider) _btnSlider->Update();
}

void UILobbyBottomController::OnDestroy() {
    // The token means something only while _listeningBadge is set, and the badge system can be
    // null by now, so both are tested.
    if (_listeningBadge && RedSpotSystem::Instance) RedSpotSystem::Instance->DlgtHasRedSpotEmail.Remove(_badgeToken);
    _listeningBadge = false;
    if (_popups) _popups->UnRegisterOnPopingEnd(_popingEndToken);
}
