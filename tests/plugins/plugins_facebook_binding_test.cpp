/*
 * Exercises binding and unbinding a Facebook account and the game's reactions to SDK events,
 * inside a small game that talks to the local server. The fixture starts that game, logs it in and
 * collects bind, unbind and save-conflict results in three vectors. A test then calls the binding
 * subsystem or a UI hook, or triggers an event on the bus, and runs frames where the answer comes
 * later. It checks those vectors together with the recorded boxes, hints and overlays, the queued
 * analytics events and the login state. The event bus, the UI recorder and the main game are
 * reached through statics, so setup and teardown order matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/BIManager.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "framework/Game.h"
#include "framework/GamePauseManager.h"
#include "framework/Main.h"
#include "framework/events/sdkevents/AccountLoginOtherDeviceEvent.h"
#include "framework/events/sdkevents/ProfileReplacedEvent.h"
#include "framework/events/sdkevents/ProfileResolvedEvent.h"
#include "net/account_login_fixture.h"
#include "net/api/APIEnvironment.h"
#include "net/ui/UISeam.h"
#include "plugins/FaceBookSubSystem.h"
#include "plugins/SDKEventHandler.h"
#include "ui/common/Global.h"
#include "ui/UISubSystem.h"
#include "ui/window/UIManager.h"

namespace Events = MirelSDK::SDKEvents;

namespace {

class BindingGame : public Game {
protected:
    // Limits the game to what these tests reach: the event reactions, the pause reasons and the
    // binding itself. The static Registered() accessors of the last two are used by the fixture,
    // so both must be added here.
    void _InitSubSystems() override {
        _subSystemManager.AddGroup("Framework");
        _subSystemManager.AddSubSystem<SDKEventHandler>();
        _subSystemManager.AddSubSystem<GamePauseManager>();
        _subSystemManager.AddGroup("Gameplay");
        _subSystemManager.AddSubSystem<FaceBookSubSystem>();
    }
};

// A login window that does nothing but be open or closed.
class LoginWindow : public UIWindow {
protected:
    void PrivateAwake() override {}
};

// Makes Main::Game() yield a BindingGame; the fixture adds this component to a scene object
// instead of building the game directly.
class BindingMain : public Main {
protected:
    std::unique_ptr<::Game> _CreateGame() override { return std::make_unique<BindingGame>(); }
};

// A game of the binding subsystem and the SDK event reactions, logged in, against the local server;
// the reactions, not the account fixture, settle save conflicts. Boxes, hints and overlays are recorded.
class FacebookBindingTest : public AccountLoginTest {
protected:
    FacebookBindingTest() {
        // Must go before any conflict is raised, or the account fixture's policy would answer it
        // as well and the resolutions would not show what the reactions chose.
        MirelSDK::EventManager::Instance().Unsubscribe(conflictPolicy_);
        UISeam::Recorder().Clear();
        // Has to come before GameOf() and Binding(), since GameOf() dereferences the game this
        // component creates.
        engine::SceneObject::Create("GameRoot")->AddComponent<BindingMain>();
        GameOf().Login();
        Binding().RegisterLogin([this](bool success) { binds.push_back(success); });
        Binding().RegisterLogout([this](bool success) { unbinds.push_back(success); });
        // The handler captures this, so it is kept in resolved_ for the destructor to take off the
        // bus.
        resolved_ = MirelSDK::EventManager::Instance().Subscribe<Events::ProfileResolvedEvent>(
            [this](const Events::ProfileResolvedEvent& event) { resolutions.push_back(event.server); });
    }
    ~FacebookBindingTest() override {
        // The bus outlives the test; a handler left there would write into a destroyed fixture.
        MirelSDK::EventManager::Instance().Unsubscribe(resolved_);
        UISeam::Recorder().Clear();
    }

    static Game& GameOf() { return *Main::Game(); }
    static FaceBookSubSystem& Binding() { return FaceBookSubSystem::Registered(); }
    static GameUIRecorder& UI() { return UISeam::Recorder(); }
    static bool PausedForFacebook() {
        // Tests one bit of the mask, so other pause reasons set at the same time do not change the
        // answer.
        return GamePauseManager::Registered().PauseReason() &
               static_cast<uint8_t>(GamePauseManager::PauseReasonMask::BindFacebook);
    }

    // The count is the total since the fixture was built, not since this call: a second attempt
    // waits for 2. A failed ASSERT here leaves just this helper, and the calling test goes on.
    void RunUntilBinds(size_t count) {
        ASSERT_TRUE(RunUntil([&] { return binds.size() >= count; }));
    }

    // The Facebook bind events queued for analytics: type, position, status and whether automatic.
    static std::vector<std::string> BindEvents() {
        std::vector<std::string> events;
        for (const BiEvent& event : MirelSDK::BIManager::Instance()->EventQueue()) {
            BiEventHome home;
            // Payloads that do not parse as a home event, or that carry no game event, are passed
            // over.
            if (!home.ParseFromString(event.payload()) || !home.has_game_event()) continue;
            const auto& game = home.game_event();
            if (game.game_event_type() != BiEventHome::GAME_EVENT_BIND_FACEBOOK_BIND &&
                game.game_event_type() != BiEventHome::GAME_EVENT_BIND_FACEBOOK_BIND_RESULT)
                continue;
            // Type 102 at position 0 with status fail and the automatic flag set becomes "102@0
            // fail auto"; without the flag the last word is absent.
            events.push_back(std::to_string(game.game_event_type()) + "@" + std::to_string(game.position()) +
                             " " + game.status() + (game.is_auto() ? " auto" : ""));
        }
        return events;
    }

    // The box's texts, and whether its close button shows and the back key closes it.
    static void ExpectBox(const GameUI::MsgBox& box, const std::string& title, const std::string& content,
                          const std::string& button, bool closable) {
        EXPECT_EQ(box.title, title);
        EXPECT_EQ(box.content, content);
        EXPECT_EQ(box.sureBtnTxt, button);
        EXPECT_EQ(box.showBtnClose, closable);
        EXPECT_EQ(box.canBackClose, closable);
    }

    // A save conflict raised on the bus, with a server copy made of the local save.
    void Conflict() {
        auto profile = std::make_shared<Profile>();
        // Both sides hold the same JSON, so a test learns which copy won from the flag of the
        // resolved event, not from the save's content.
        profile->set_json(Storage()->ToJson());
        profile->set_version(7);
        MirelSDK::EventManager::Instance().Trigger<Events::ProfileConflictEvent>()->Data(profile).Trigger();
    }

    void NoNetwork() {
        // Changing the reachability answer is not enough by itself: frames run until the API
        // reports no network, so that a test starts from the offline state.
        MirelSDK::APIEnvironment::Reachability = [] { return 0; };
        ASSERT_TRUE(RunUntil([] { return !API()->HasNetwork(); }, 2000));
    }

    std::vector<bool> binds;
    std::vector<bool> unbinds;
    // True where the server copy was taken, false where the local one was kept, in the order of
    // the conflicts.
    std::vector<bool> resolutions;
    std::shared_ptr<MirelSDK::IEventHandler<Events::ProfileResolvedEvent>> resolved_;
};

}  // namespace

TEST_F(FacebookBindingTest, WithoutNetworkBindAndUnbindOnlyHintAndAnswerFalse) {
    NoNetwork();
    // Drops the Facebook calls made during setup, so the check below sees just those of this bind
    // and unbind.
    facebook->ClearCalls();
    Binding().Login(true);
    Binding().Logout();
    // Gives a request sent by mistake a few frames to show up before the checks for silence.
    Frames(3);

    EXPECT_EQ(UI().Hints(),
              (std::vector<std::string>{"&key.UI_NTWORKXNET_Content", "&key.UI_NTWORKXNET_Content"}));
    EXPECT_EQ(binds, std::vector<bool>{false});
    EXPECT_EQ(unbinds, std::vector<bool>{false});
    EXPECT_EQ(UI().WaitingRequests(), 0);
    EXPECT_TRUE(UI().MsgBoxes().empty()) << "no confirmation without network";
    EXPECT_TRUE(facebook->Calls().empty());
    EXPECT_EQ(CountOf("CBindFacebook"), 0u);
    // The attempt is counted even though it stops at the network check, but no 102 result event
    // follows it.
    EXPECT_EQ(BindEvents(), std::vector<std::string>{"100@17 success auto"});
    EXPECT_FALSE(Binding().BindingMark());
    EXPECT_FALSE(PausedForFacebook());
}

TEST_F(FacebookBindingTest, ASuccessfulBindLogsTheGameOutAndAsksForTheMail) {
    ASSERT_EQ(LogIn(), true);
    Binding().Login(false);
    // These checks run before any frame does: the pause reason and the ten-second overlay are in
    // place when Login returns.
    EXPECT_TRUE(PausedForFacebook()) << "coming back from Facebook offers no interstitial";
    EXPECT_NE(UI().CurrentWaiting(), nullptr);
    EXPECT_FLOAT_EQ(UI().CurrentWaiting()->timeout, 10.0f);
    RunUntilBinds(1);

    EXPECT_EQ(binds, std::vector<bool>{true});
    EXPECT_FALSE(GameOf().IsLogin());
    EXPECT_EQ(UI().CurrentWaiting(), nullptr);
    // The argument of Login marks the first event alone: this attempt was not automatic, yet its
    // result event is.
    EXPECT_EQ(BindEvents(), (std::vector<std::string>{"100@17 success", "102@0 success auto"}));
    // The mail request follows the bind callback by some frames, so it is waited for rather than
    // checked at once.
    EXPECT_TRUE(RunUntil([&] { return CountOf("CListMail") == 1; }));
    EXPECT_TRUE(UI().MsgBoxes().empty());
    EXPECT_FALSE(Binding().BindingMark()) << "the mark ends with the bind";
}

TEST_F(FacebookBindingTest, AFailedBindOffersARetryThatRunsTheAttemptAgain) {
    // Makes Facebook answer as if the player had cancelled, which ends the bind with false and
    // leaves the game logged in.
    facebook->SetLoginAnswer(engine::FacebookLocalClient::LoginAnswer::Cancel);
    ASSERT_EQ(LogIn(), true);
    Binding().Login(true);
    RunUntilBinds(1);

    EXPECT_EQ(binds, std::vector<bool>{false});
    EXPECT_TRUE(GameOf().IsLogin());
    ASSERT_EQ(UI().MsgBoxes().size(), 1u);
    // Copied, because clicking it starts a second attempt that can record further boxes while this
    // one's callback is still in use.
    const GameUI::MsgBox retry = UI().MsgBoxes().front();
    ExpectBox(retry, "&key.UI_POPUP_FAILED_Title", "&key.UI_FACEBOOK_POPUP_FAILED_Content",
              "&key.UI_BUTTON_Retry", true);
    EXPECT_FALSE(Binding().BindingMark());

    retry.clickSure();
    RunUntilBinds(2);
    EXPECT_EQ(binds, (std::vector<bool>{false, false}));
    // The retry repeats the first attempt's argument: Login(true) was called once, and both pairs
    // of events carry auto.
    EXPECT_EQ(BindEvents(), (std::vector<std::string>{"100@17 success auto", "102@0 fail auto",
                                                      "100@17 success auto", "102@0 fail auto"}));
}

TEST_F(FacebookBindingTest, AnUnbindTheServerRefusesShowsTheFailureAndStillLogsTheGameOut) {
    ASSERT_EQ(LogIn(), true);
    // Binds the account directly, past the subsystem, so that there is something to unbind and
    // binds and its boxes stay untouched.
    ASSERT_EQ(Answer([](LoginCallback cb) { Account()->BindFacebook(std::move(cb)); }), true);
    Binding().Logout();
    ASSERT_EQ(UI().MsgBoxes().size(), 1u);
    const GameUI::MsgBox confirm = UI().MsgBoxes().front();
    ExpectBox(confirm, "&key.UI_LOGOUT_POPUP_REMIND_Title", "&key.UI_LOGOUT_POPUP_REMIND_Content",
              "&key.UI_SETTING_BUTTON_Logout", true);
    EXPECT_FALSE(confirm.clickClose) << "closing the confirmation calls nobody";
    // With a network, Logout just asks; nothing is sent or answered until the confirmation is
    // clicked.
    EXPECT_TRUE(unbinds.empty());

    // Set before the click, since the click sends the request that has to fail.
    DropConnections("CUnbindFacebook");
    confirm.clickSure();
    EXPECT_NE(UI().CurrentWaiting(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !unbinds.empty(); }));
    EXPECT_EQ(unbinds, std::vector<bool>{false});
    ASSERT_EQ(UI().MsgBoxes().size(), 2u);
    const GameUI::MsgBox& failed = UI().MsgBoxes().back();
    ExpectBox(failed, "&key.UI_POPUP_FAILED_Title", "&key.UI_LOGOUT_POPUP_FAILED_Content",
              "&key.UI_BUTTON_Continue", true);
    EXPECT_EQ(UI().CurrentWaiting(), nullptr);
    // The failed unbind answers false and still ends the session, unlike a failed bind, which
    // keeps it.
    EXPECT_FALSE(GameOf().IsLogin());
}

TEST_F(FacebookBindingTest, AConflictOnAFirstPlayDeviceTakesTheServerCopyAndLeavesTheMark) {
    ASSERT_EQ(LogIn(), true);
    // False means this is the device's first play; the server copy then wins whatever the binding
    // mark says.
    domora->NotFirstPlay(false);
    Binding().Login(false);
    // No frame has run since Login, so the bind is still under way and its mark is set when the
    // conflict arrives.
    Conflict();
    EXPECT_EQ(resolutions, std::vector<bool>{true});
    EXPECT_TRUE(Binding().BindingMark()) << "not read for a device without earlier play";
}

TEST_F(FacebookBindingTest, DuringABindTheFirstConflictTakesTheServerCopyAndTheNextTheLocalOne) {
    ASSERT_EQ(LogIn(), true);
    domora->NotFirstPlay(true);
    Binding().Login(false);
    // On a device with earlier play the mark decides. The first conflict finds it set and uses it
    // up by taking the server copy; the second finds none and keeps the local save, which gives
    // true, then false.
    Conflict();
    EXPECT_NE(UI().CurrentWaiting(), nullptr);
    Conflict();
    EXPECT_EQ(resolutions, (std::vector<bool>{true, false}));
    EXPECT_EQ(UI().CurrentWaiting(), nullptr) << "the local copy hides the overlay";
    EXPECT_TRUE(CapturedLog().Contains("facebook：有冲突"));
}

TEST_F(FacebookBindingTest, ABindThatEndedLeavesNoMarkForALaterConflict) {
    ASSERT_EQ(LogIn(), true);
    domora->NotFirstPlay(true);
    Binding().Login(false);
    RunUntilBinds(1);
    // Forgets anything resolved while the bind ran, leaving just the conflict raised below.
    resolutions.clear();
    Conflict();
    EXPECT_EQ(resolutions, std::vector<bool>{false}) << "local progress is kept";
}

TEST_F(FacebookBindingTest, AConflictWithoutAServerCopyIsLoggedAndResolvesNothing) {
    // The handler must check the pointer before using it; no resolved event goes out for an empty
    // conflict.
    MirelSDK::EventManager::Instance().Trigger<Events::ProfileConflictEvent>()->Data(nullptr).Trigger();
    EXPECT_TRUE(resolutions.empty());
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "the conflict holds no server copy"));
}

TEST_F(FacebookBindingTest, AReplacedSaveLogsOutOnlyWhenClearedOutsideTheLoginWindow) {
    const auto replaced = [](bool clear) {
        MirelSDK::EventManager::Instance().Trigger<Events::ProfileReplacedEvent>()->Data(clear).Trigger();
    };
    replaced(false);
    EXPECT_TRUE(GameOf().IsLogin());

    engine::Ref<LoginWindow> login = engine::SceneObject::Create("UILogin")->AddComponent<LoginWindow>();
    login->mIsOpen = true;
    // The reaction looks the login window up in the manager's table under this name, so the window
    // has to be entered there by hand.
    UIManager::Instance()->mMemoryWindows.Set(UISubSystem::kLoginWindow, engine::Ref<UIWindow>(login));
    replaced(true);
    EXPECT_TRUE(GameOf().IsLogin());
    EXPECT_TRUE(CapturedLog().Contains("user in the login UI, dont show the dialog!"));

    // The window stays in the table but is closed, and now the logout happens: being open is what
    // holds it back, not being listed.
    login->mIsOpen = false;
    replaced(true);
    EXPECT_FALSE(GameOf().IsLogin());
    EXPECT_TRUE(CapturedLog().Contains("profile clear data"));
}

TEST_F(FacebookBindingTest, TheOtherDeviceBoxCannotBeClosedAndItsButtonLogsOut) {
    MirelSDK::EventManager::Instance().Trigger<Events::AccountLoginOtherDeviceEvent>()->Data().Trigger();
    ASSERT_EQ(UI().MsgBoxes().size(), 1u);
    const GameUI::MsgBox box = UI().MsgBoxes().front();
    ExpectBox(box, "Alert!", "&key.UI_MULTIDEVICE_LOGIN_Msg", "&key.UI_BUTTON_OK", false);
    // The event alone does not end the session; the logout waits for the button, which is why the
    // box offers no other way out.
    EXPECT_TRUE(GameOf().IsLogin());
    box.clickSure();
    EXPECT_FALSE(GameOf().IsLogin());
}

TEST_F(FacebookBindingTest, ThePictureHookAsksThePictureManager) {
    std::vector<std::string> answers;
    // The id "0" is answered inside the call, so no frames are run before the check.
    Global::Hooks().getFacebookPic("0", [&](const std::string& id, const std::shared_ptr<engine::Texture2D>& picture) {
        answers.push_back(id + (picture ? " picture" : " none"));
    });
    EXPECT_EQ(answers, std::vector<std::string>{"0 none"});
}

TEST_F(FacebookBindingTest, TheUIHooksStartBindAndUnbindAndHoldOneLogoutListenerPerOwner) {
    // Offline, bind and unbind answer within the call, which lets this test check results without
    // running frames.
    NoNetwork();
    const GlobalHooks& hooks = Global::Hooks();
    // Its address is the key the listener is held under; the value is not used.
    const int owner = 0;
    std::vector<bool> windowUnbinds;
    // Pushes the opposite of the result, so a listener that was not replaced would show: the
    // unbind answers false, and this one would add true.
    hooks.registerFacebookLogout(&owner, [&](bool success) { windowUnbinds.push_back(!success); });
    hooks.registerFacebookLogout(&owner, [&](bool success) { windowUnbinds.push_back(success); });
    hooks.facebookLogin(false);
    hooks.facebookLogout();
    EXPECT_EQ(binds, std::vector<bool>{false});
    EXPECT_EQ(unbinds, std::vector<bool>{false});
    EXPECT_EQ(windowUnbinds, std::vector<bool>{false}) << "the second registration replaced the first";
    EXPECT_EQ(BindEvents(), std::vector<std::string>{"100@17 success"});

    hooks.unRegisterFacebookLogout(&owner);
    hooks.facebookLogout();
    // The fixture's own listener still hears the second unbind, while the window's count stays at
    // one.
    EXPECT_EQ(unbinds.size(), 2u);
    EXPECT_EQ(windowUnbinds.size(), 1u);
}
