/*
 * Finds the game position that belongs to the window now on top. The constructor fills the name
 * table and the layer mask on first use. GetPosition then asks the window manager for the top
 * window, looks its name up in the table and, for the one window whose answer depends on whose
 * home is shown, lets a hook decide.
 */
#include "ui/BIGamePositionSearcher.h"

#include "framework/DebugUtil.h"
#include "ui/common/Global.h"
#include "ui/window/UIManager.h"

namespace BISystem {

namespace {

using Position = BiEventHome::GamePosition;

// Has to equal both the table's key and the window's own name, as it is compared as text.
constexpr const char* kHomeShow = "UIHomeShow";

}  // namespace

BIGamePositionSearcher& BIGamePositionSearcher::Instance() {
    static BIGamePositionSearcher instance;
    return instance;
}

BIGamePositionSearcher::BIGamePositionSearcher() {
    Init();
}

// Keys are matched exactly against WindowName, so a new or renamed window needs its entry here, or
// GetPosition reports NONE for it. Several windows share one position, so a position does not lead
// back to a single window.
void BIGamePositionSearcher::Init() {
    _name2GamePosition.reserve(64);
    _name2GamePosition = {
        {"UIBindFaceBook", BiEventHome::GAME_POSITION_FACEBOOK_POPUP},
        {"UIChapterSelect", BiEventHome::GAME_POSITION_ONGOING_LIST},
        {"UICongratsPanel", BiEventHome::GAME_POSITION_SUBMIT},
        {"UIContactUs", BiEventHome::GAME_POSITION_CONTACT_US},
        {"UIDailyAward", BiEventHome::GAME_POSITION_ONGOING_LIST},
        {"UIGameSetting", BiEventHome::GAME_POSITION_SETTINGS},
        {"UIGameStore", BiEventHome::GAME_POSITION_DECOR_SHOP},
        {"UIHomeShow", BiEventHome::GAME_POSITION_VIEW_SELF},
        {"UIInHomeBottom", BiEventHome::GAME_POSITION_IN_DESIGN},
        {"UILevelShow", BiEventHome::GAME_POSITION_SETTINGS},
        {"UILevelUp", BiEventHome::GAME_POSITION_ONGOING_LIST},
        {"UILikeUs", BiEventHome::GAME_POSITION_ONGOING_LIST},
        {"UILobbyBottom", BiEventHome::GAME_POSITION_ONGOING_LIST},
        {"UILobbyTop", BiEventHome::GAME_POSITION_ONGOING_LIST},
        {"UILogin", BiEventHome::GAME_POSITION_LOGIN},
        {"UIMsgBoxReRender", BiEventHome::GAME_POSITION_VIEW_SELF},
        {"UINoEnoughEnergy", BiEventHome::GAME_POSITION_IN_DESIGN},
        {"UIPersonal", BiEventHome::GAME_POSITION_PLAYER_INFO},
        {"UIPersonalEmail", BiEventHome::GAME_POSITION_SETTINGS},
        {"UIRateUs", BiEventHome::GAME_POSITION_RATE_US},
        {"UIRoomDetailedMsgPage", BiEventHome::GAME_POSITION_ONGOING_LIST},
        {"UIShop", BiEventHome::GAME_POSITION_MAIN_SHOP},
        {"UIVote", BiEventHome::GAME_POSITION_VOTE},
        {"UIVoteRules", BiEventHome::GAME_POSITION_IN_VOTING_LIST},
    };
    // These layers form the ban mask that GetPosition hands to GetTopWindow; a layer not listed
    // here stays out of the mask.
    for (UIWindowLayer layer : {UIWindowLayer::MainBottomBar, UIWindowLayer::MainTopBar, UIWindowLayer::Guide,
                                UIWindowLayer::Tips, UIWindowLayer::Effect, UIWindowLayer::Waiting,
                                UIWindowLayer::Debug, UIWindowLayer::Max})
        _banLayerMask |= UIManager::LayerMask(layer);
}

BiEventHome::GamePosition BIGamePositionSearcher::GetPosition() const {
    const std::string self = engine::TypeName<BIGamePositionSearcher>();
    engine::Ref<UIWindow> window;
    UIWindowLayer layer = UIWindowLayer::Max;
    // The two failures answer differently, though both log an error: no top window counts as the
    // ongoing list, while a top window without a table entry gives NONE.
    if (!UIManager::Instance()->GetTopWindow(window, layer, _banLayerMask)) {
        MirelSDK::DebugUtil::LogError("{0}.GetPosition : cannot find a proper GamePosition, find no top window", self);
        return BiEventHome::GAME_POSITION_ONGOING_LIST;
    }
    const std::string& name = window->WindowName();
    const auto mapped = _name2GamePosition.find(name);
    if (mapped == _name2GamePosition.end()) {
        MirelSDK::DebugUtil::LogError("{0}.GetPosition : cannot find a proper GamePosition, top window is {1}", self,
                                      name);
        return BiEventHome::GAME_POSITION_NONE;
    }
    Position position = mapped->second;
    const auto& isOwn = Global::Hooks().homeShowIsOwn;
    // For this window the table's VIEW_SELF is only a starting value: with the hook set and the
    // window found, a false answer from the hook turns it into VIEW_OTHER. With no hook it stays
    // VIEW_SELF. The hook is tested before it is called, since calling an empty function object
    // would throw.
    if (name == kHomeShow && isOwn && UIManager::Instance()->GetUIWindow<UIWindow>(kHomeShow)) {
        position = isOwn() ? BiEventHome::GAME_POSITION_VIEW_SELF : BiEventHome::GAME_POSITION_VIEW_OTHER;
    }
    MirelSDK::DebugUtil::Log("{0}.GetPosition : top window is {1}, game position is {2}", self, name,
                             static_cast<int>(position));
    return position;
}

}  // namespace BISystem
