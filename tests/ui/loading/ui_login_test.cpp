/*
 * Takes the shipped login window through the privacy consent, the play button, a login that fails
 * and a Facebook result. Native dialogs end up in a recording bridge and are answered through the
 * engine's message call, while Facebook listeners sit in a map and are fired by hand. A small game
 * with a probe subsystem notes in its login hook whether the window was still cached. That gives
 * the order the tests insist on: the hooks first, then the window closes and the post-login screen
 * starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "../UITestWindows.h"
#include "analytics/BIManager.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "framework/Game.h"
#include "framework/IOnLoginLogout.h"
#include "framework/Main.h"
#include "framework/device/MirelNativeBridge.h"
#include "home/home_api.pb.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/TypeName.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/LocalNativeBridge.h"
#include "platform/ui/Input.h"
#include "support/LocalServerFixture.h"
#include "ui/loading/UIGameLoadOnLoginOver.h"
#include "ui/common/Global.h"
#include "ui/dialogs/UIWaitingController.h"
#include "ui/loading/UILoginController.h"

namespace {

// Notes whether the login window was still cached when the game's login hooks ran.
class LoginProbe : public SubSystem, public IOnLoginLogout {
public:
    // Static because the game creates the subsystem by its type and the tests hold no reference to
    // it. It therefore outlives a test, and the fixture clears it before each one. It gets one
    // entry per login, so its size also counts the logins.
    static inline std::vector<bool> loginWindowAtLogin;
    void OnLogin() override {
        loginWindowAtLogin.push_back(static_cast<bool>(UIManager::Instance()->GetUIWindow<UIWindow>("UILogin")));
    }
    void OnLogout() override {}
};

ENGINE_TYPE_NAME(LoginProbe, "LoginProbe")

class ProbeGame : public Game {
protected:
    void _InitSubSystems() override {
        _subSystemManager.AddGroup("Gameplay");
        _subSystemManager.AddSubSystem<LoginProbe>();
    }
};

class ProbeMain : public Main {
protected:
    std::unique_ptr<::Game> _CreateGame() override { return std::make_unique<ProbeGame>(); }
};

// The shipped login window against the local server, with a recording native bridge, the Facebook
// listeners and a game whose login hook is probed.
class LoginWindowTest : public UIWindowsFixture {
protected:
    LoginWindowTest() : session(DataFolder()) {
        MirelSDK::MirelNativeBridge::Reset();
        engine::NativeBridge::SetCurrent(bridge);
        engine::Application::ClearOpenedURLs();
        MirelSDK::APIEnvironment::Reachability = [] { return 2; };
        UseSave();
        // The login window ends by starting the post-login screen, whose template must be among
        // the built-in resources by then.
        std::filesystem::create_directories(Builtin() / "UI");
        std::filesystem::copy_file(SourceDir() / "content/builtin/UI/UIGameLoad.json", Builtin() / "UI/UIGameLoad.json");
        ReadyWindows();
        // Listeners are keyed by their owner, so registering again replaces the old one, and a
        // closed window can be taken out by its pointer alone.
        Global::Hooks().registerFacebookLogin = [this](const void* owner, std::function<void(bool)> listener) {
            facebookListeners[owner] = std::move(listener);
        };
        Global::Hooks().unRegisterFacebookLogin = [this](const void* owner) { facebookListeners.erase(owner); };
        LoginProbe::loginWindowAtLogin.clear();
        engine::SceneObject::Create("GameRoot")->AddComponent<ProbeMain>();
        MirelSDK::APIManager::Instance();
        MirelSDK::BIManager::Instance();
        Frames(1);
    }
    ~LoginWindowTest() override {
        // Both hooks capture this fixture, so they must not stay behind when it is destroyed.
        Global::Hooks().registerFacebookLogin = nullptr;
        Global::Hooks().unRegisterFacebookLogin = nullptr;
        MirelSDK::MirelNativeBridge::Reset();
        // Puts an ordinary bridge back, so that later tests do not go on recording into this one.
        engine::NativeBridge::SetCurrent(std::make_shared<engine::LocalNativeBridge>());
        MirelSDK::APIEnvironment::Reset();
    }

    engine::Ref<UILoginController> OpenLogin() {
        return Open<UILoginController>("UILogin", UIWindowLayer::None);
    }
    std::vector<std::vector<std::string>> PrivacyDialogs() const {
        std::vector<std::vector<std::string>> dialogs;
        for (const engine::NativeCall& call : bridge->Calls()) {
            if (call.member != "popupPrivacy") continue;
            std::vector<std::string> texts;
            // Expects text in each argument of the call: std::get throws on another type, which
            // fails the test.
            for (const auto& arg : call.args) texts.push_back(std::get<std::string>(arg));
            dialogs.push_back(texts);
        }
        return dialogs;
    }
    // The dialog's answer, as the platform sends it a frame later.
    void Answer(const std::string& method) {
        Frames(1);
        engine::Input::SendMessage(UILoginController::kObjectName, method, "");
        Frames(1);
    }
    std::vector<BiEventHome::GameEventType> ReceivedGameEvents() {
        std::vector<BiEventHome::GameEventType> types;
        for (const auto& event : session.Server().Bi().Events()) {
            // Payloads of other types give a null pointer here and are skipped, as are home events
            // without a game event. The rest keep the order in which the server got them.
            const auto home = std::dynamic_pointer_cast<BiEventHome>(event.payload);
            if (home && home->has_game_event()) types.push_back(home->game_event().game_event_type());
        }
        return types;
    }
    static bool Waiting() { return static_cast<bool>(Manager().GetUIWindow<UIWaitingController>("UIWaiting")); }
    static engine::Ref<engine::SceneObject> PostLoginScreen() {
        const engine::Ref<engine::Transform> found = RootTransform()->Find("UIGameLoad(Clone)");
        // An empty reference stands for "not there", so tests can use the result as a condition.
        return found ? found->GetSceneObject() : engine::Ref<engine::SceneObject>{};
    }

    LocalServerSession session;
    std::shared_ptr<engine::LocalNativeBridge> bridge = std::make_shared<engine::LocalNativeBridge>();
    std::map<const void*, std::function<void(bool)>> facebookListeners;

    // A Facebook login result to every listener.
    void FacebookLogin(bool success) {
        // Iterates over a copy, because a listener may close its window, and that window's
        // unregistering erases from the map in the middle of the loop.
        const auto listeners = facebookListeners;
        for (const auto& [owner, listener] : listeners) listener(success);
    }
};

TEST_F(LoginWindowTest, ThePrivacyDialogAsksUntilTheFirstConsentOnTheDevice) {
    const auto login = OpenLogin();
    ASSERT_TRUE(login);

    ASSERT_EQ(PrivacyDialogs().size(), 1u);
    const std::vector<std::string> shown = PrivacyDialogs()[0];
    ASSERT_EQ(shown.size(), 7u);
    const LocaleConfigManager& locale = LocaleConfigManager::Registered();
    const std::vector<std::string> expected{locale.GetLocalizedString("&key.UI_PRIVACY_Title"),
                                            locale.GetLocalizedString("&key.UI_PRIVACY_Msg"),
                                            locale.GetLocalizedString("&key.UI_PRIVACY_BUTTON_Link"),
                                            "http://127.0.0.1:18080/privacy-policy",
                                            locale.GetLocalizedString("&key.UI_PRIVACY_BUTTON_Agree"),
                                            locale.GetLocalizedString("&key.UI_PRIVACY_BUTTON_Cancel"),
                                            "UILogin(Clone)"};
    EXPECT_EQ(shown, expected);
    // The expected texts come from the same lookup, so a missing translation could match itself. A
    // leftover "&key." would give it away. The seventh text is the object's name and needs no such
    // check.
    for (size_t index = 0; index < 6; ++index) EXPECT_EQ(shown[index].find("&key."), std::string::npos) << index;

    Answer("OnPrivacyRefused");
    // A refusal brings the same dialog up again at once and leaves the consent unsaved.
    ASSERT_EQ(PrivacyDialogs().size(), 2u);
    EXPECT_EQ(PrivacyDialogs()[1], expected);
    EXPECT_NE(engine::Prefs::GetInt(UILoginController::kShowPrivacyKey), 1);

    Answer("OnPrivacyAccepted");
    EXPECT_EQ(engine::Prefs::GetInt(UILoginController::kShowPrivacyKey), 1);
    // The consent is kept twice, in the device's preferences and in the player's storage.
    EXPECT_TRUE(MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->CommonData().AcceptPrivacy());
    EXPECT_EQ(PrivacyDialogs().size(), 2u);

    // The window is closed and opened anew, so the check covers what a fresh window reads from the
    // preferences and not a state kept in the old one.
    login->CloseWindowWithinUIMgr(false);
    OpenLogin();
    EXPECT_EQ(PrivacyDialogs().size(), 2u) << "no dialog after consent";
}

TEST_F(LoginWindowTest, PlayLogsInRunsTheLoginHooksThenClosesAndStartsThePostLoginScreen) {
    const auto login = OpenLogin();
    Answer("OnPrivacyAccepted");
    EXPECT_EQ(login->_txtEnter->GetText(),
              LocaleConfigManager::Registered().GetLocalizedString("&key.UI_LOGIN_BUTTON_Play"));

    Click(login->GetSceneObject(), "BtnPlaygame");
    EXPECT_TRUE(Waiting());
    // The reference turns false once the window is destroyed.
    ASSERT_TRUE(PlayUntil([&] { return !login; }));
    // The window went and the post-login screen came in the same frame.
    ASSERT_TRUE(PostLoginScreen());
    EXPECT_TRUE(PostLoginScreen()->GetComponent<UIGameLoadOnLoginOver>());
    // One entry, and it is true: the hooks ran once, while the window was still cached.
    EXPECT_EQ(LoginProbe::loginWindowAtLogin, (std::vector<bool>{true}));
    EXPECT_TRUE(Main::Game()->IsLogin());
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(session.Received<CLogin>().size(), 1u);
    EXPECT_TRUE(MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->NotFirstPlay());

    // Analytics events reach the server later than the login itself, so the test waits for five
    // and then compares the entire list, order included.
    ASSERT_TRUE(PlayUntil([&] { return ReceivedGameEvents().size() >= 5; }));
    EXPECT_EQ(ReceivedGameEvents(),
              (std::vector<BiEventHome::GameEventType>{
                  BiEventHome::GAME_EVENT_PRIVACY_POP, BiEventHome::GAME_EVENT_PRIVACY_ACCEPT,
                  BiEventHome::GAME_EVENT_ENTER_GAME_LOADING_START, BiEventHome::GAME_EVENT_CONNECT_SEVER_SUCCESS,
                  BiEventHome::GAME_EVENT_FUNNEL_CREATE_PROFILE_SUCCESS}));
}

TEST_F(LoginWindowTest, ARefusedLoginHidesTheOverlayAndKeepsTheWindow) {
    const auto login = OpenLogin();
    // The login request gets no answer at all, which is a different case from an answer that
    // carries an error.
    session.DropConnections("CLogin");
    Click(login->GetSceneObject(), "BtnPlaygame");
    ASSERT_TRUE(Waiting());
    ASSERT_TRUE(PlayUntil([&] { return !Waiting(); }, 9));
    EXPECT_TRUE(login);
    EXPECT_TRUE(login->mIsOpen);
    EXPECT_FALSE(PostLoginScreen());
    // The login hooks did not run either, so the game has not been entered halfway.
    EXPECT_TRUE(LoginProbe::loginWindowAtLogin.empty());
}

TEST_F(LoginWindowTest, AFacebookLoginResultEntersTheGameAndTheButtonShowsOnlyWhileUnbound) {
    const auto login = OpenLogin();
    ASSERT_TRUE(login->_goBtnFb);
    EXPECT_TRUE(login->_goBtnFb->ActiveSelf());

    // A failed result leaves the window as it was.
    FacebookLogin(false);
    EXPECT_TRUE(login);
    FacebookLogin(true);
    // The screen is there as soon as the listener returns; the old window needs one more frame to
    // go.
    EXPECT_TRUE(PostLoginScreen());
    Frames(1);
    EXPECT_FALSE(login);
    EXPECT_TRUE(PostLoginScreen());
    FacebookLogin(true);  // the destroyed window no longer listens
    // Still one login after the second success, so nothing reacted to it.
    EXPECT_EQ(LoginProbe::loginWindowAtLogin.size(), 1u);

    // A stored Facebook id marks the player as bound, and a newly opened window then hides the
    // button.
    MirelSDK::StorageManager::Instance()->GetStorage<MirelSDK::StorageCommon>()->FacebookId("fb-1");
    EXPECT_FALSE(OpenLogin()->_goBtnFb->ActiveSelf());
}

}  // namespace
