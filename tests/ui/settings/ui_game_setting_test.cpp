/*
 * Exercises the settings window from opening to closing: its texts, the music, sound and
 * notification switches, the Facebook button, the ways to the conversation and the rating prompt,
 * and the red point for unread replies. The fixture replaces sound loading, notifications and
 * Facebook with recorders, so the tests press a button and read what was asked for, or call a
 * captured listener to play the service's part. The red point is the exception: it goes through
 * the local server session, which holds the replies and counts the checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../prompts/ServerWindowsFixture.h"
#include "assets/version/VersionManager.h"
#include "framework/AudioSubSystem.h"
#include "framework/audio/AudioManager.h"
#include "framework/utils/Utils.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Toggle.h"
#include "social/user_complain.pb.h"
#include "ui/contactus/UIContactUsController.h"
#include "ui/settings/UIGameSettingController.h"

namespace {

using Settings = UIGameSettingController;
using Audio = MirelSDK::Audio::AudioManager;

// The settings window opened directly, with the audio switches as stored, the sound ids played recorded,
// and the notification switch and Facebook services scripted through the UI's hooks.
class GameSettingTest : public ServerWindowsFixture {
protected:
    // Everything is in place before a window opens. The lambdas hold `this`, so the destructor has
    // to take each of them out again.
    GameSettingTest() {
        // The null clip means that no sound is loaded; the id alone is what the tests look at.
        AudioSubSystem::SetClipLoader([this](int id) {
            played.push_back(id);
            return nullptr;
        });
        audio.ToGlobal();
        audio.Init();
        GlobalHooks& hooks = Global::Hooks();
        // Read at the moment of the call, so a test can change notificationOn up to the opening of
        // the window.
        hooks.isNotificationOn = [this] { return notificationOn; };
        // Records the request and leaves notificationOn as it was. A second press that asks for
        // the opposite value therefore cannot have come from asking isNotificationOn again.
        hooks.setNotification = [this](bool on) { notificationSwitches.push_back(on); };
        hooks.facebookLogout = [this] { ++logouts; };
        // The owner argument is ignored and one listener is kept: a second registration replaces
        // the first, and any unregistration empties it. That suits tests with one settings window
        // at a time.
        hooks.registerFacebookLogin = [this](const void*, std::function<void(bool)> listener) {
            loginListener = std::move(listener);
        };
        hooks.unRegisterFacebookLogin = [this](const void*) { loginListener = nullptr; };
        hooks.registerFacebookLogout = [this](const void*, std::function<void(bool)> listener) {
            logoutListener = std::move(listener);
        };
        hooks.unRegisterFacebookLogout = [this](const void*) { logoutListener = nullptr; };
        Account()->PlayerId(static_cast<uint64_t>(player));
    }
    // The hooks and the audio switches are global and outlive the test. A hook left behind would
    // call into a destroyed fixture, and a closed sound would carry over into the next test.
    ~GameSettingTest() override {
        GlobalHooks& hooks = Global::Hooks();
        hooks.isNotificationOn = nullptr;
        hooks.setNotification = nullptr;
        hooks.facebookLogout = nullptr;
        hooks.registerFacebookLogin = nullptr;
        hooks.unRegisterFacebookLogin = nullptr;
        hooks.registerFacebookLogout = nullptr;
        hooks.unRegisterFacebookLogout = nullptr;
        AudioSubSystem::SetClipLoader(nullptr);
        Audio::MusicClose(false);
        Audio::SoundClose(false);
    }

    static engine::Ref<Settings> OpenSettings() {
        return Open<Settings>(Settings::kWindowName, UIWindowLayer::Tips);
    }
    static void Press(const engine::Ref<Settings>& window, const std::string& path) {
        Click(window->GetSceneObject(), path);
    }
    // Counts the requests the server has received since the test began; it never goes back, so
    // tests wait for the next total.
    size_t Checks() { return session.Received<CCheckUserComplainMessage>().size(); }
    static bool RedPointShows(const engine::Ref<Settings>& window) {
        return window->_goContactUsRP->ActiveSelf();
    }
    // Puts an unread reply on the server for this player. Called before the window opens, so that
    // the check sent on opening finds it.
    void AddReply() {
        UserComplainMessage reply;
        reply.set_message("We are on it");
        reply.set_message_type(UserComplainMessage::REPLY);
        session.Server().UserComplains().Add(player, reply);
    }

    AudioSubSystem audio;
    std::vector<int> played;
    bool notificationOn = true;
    std::vector<bool> notificationSwitches;
    int logouts = 0;
    // Set while a window is registered and empty otherwise, which is also how the tests see that
    // the window has let go.
    std::function<void(bool)> loginListener;
    std::function<void(bool)> logoutListener;
};

TEST_F(GameSettingTest, OpeningShowsThePlayerAndTheVersionAndAsksForTheRedPoint) {
    const auto window = OpenSettings();
    EXPECT_EQ(GameEvents().back(), "GAME_EVENT_SETTINGS_OPEN");
    EXPECT_EQ(window->_txtPlayerId->GetText(),
              MirelSDK::Utils::PlayerIdToString(static_cast<uint64_t>(player)));
    EXPECT_EQ(window->_txtVersion->GetText(), VersionManager::Instance()->GetResDesplayVersion());
    EXPECT_FALSE(RedPointShows(window));
    // The toggles are inverted: IsOn means switched off. With music playing and notifications
    // allowed, both are therefore not on.
    EXPECT_FALSE(window->_toggleMusic->IsOn());
    EXPECT_FALSE(window->_toggleNotification->IsOn());
    // Opening sends one check by itself. The frames after it give the reply time to be handled, so
    // the missing red point is an answer and not just a wait.
    ASSERT_TRUE(PlayUntil([this] { return Checks() == 1; }));
    Frames(3);
    EXPECT_FALSE(RedPointShows(window)) << "no reply waits";

    Press(window, "Btnclose");
    // The list holds the closing sound alone, so opening the window played nothing.
    EXPECT_EQ(played, std::vector<int>{100107});
    EXPECT_FALSE(Manager().GetUIWindow<Settings>(Settings::kWindowName));
}

// Each press of a switch sends a further check: 1 from the opening, 2 after music off, 3 after
// music on and 4 after sound off.
TEST_F(GameSettingTest, TheMusicAndSoundTogglesSwitchOffAndOnAtOnceAndAskTheServerAgain) {
    const auto window = OpenSettings();
    ASSERT_TRUE(PlayUntil([this] { return Checks() == 1; }));
    Press(window, "Setting/Music");
    // "0" is stored for off and "1" for on. No frame runs between the press and these checks, so
    // pref, flag and volume must change within the click.
    EXPECT_EQ(engine::Prefs::GetString("MusicState"), "0");
    EXPECT_TRUE(Audio::MusicClose());
    EXPECT_EQ(Audio::globalMusicVolume(), 0.0f);
    EXPECT_EQ(played, std::vector<int>{100106});
    ASSERT_TRUE(PlayUntil([this] { return Checks() == 2; }));

    Press(window, "Setting/Music");
    EXPECT_EQ(engine::Prefs::GetString("MusicState"), "1");
    EXPECT_FALSE(Audio::MusicClose());
    EXPECT_EQ(Audio::globalMusicVolume(), 1.0f);

    Press(window, "Setting/Sound");
    EXPECT_EQ(engine::Prefs::GetString("SoundState"), "0");
    EXPECT_TRUE(Audio::SoundClose());
    // The notification switch has a key of its own, which the other two must not touch.
    EXPECT_FALSE(engine::Prefs::HasKey("appNotiBtn_state"));
    ASSERT_TRUE(PlayUntil([this] { return Checks() == 4; }));
}

TEST_F(GameSettingTest, OpeningWithSoundsAlreadyOffShowsTheToggleOnAndWritesNothing) {
    // Set before the opening, because the window takes the starting position of its toggles from
    // here. Putting a toggle into that position must not count as a press: no pref, no sound, no
    // notification request.
    Audio::SoundClose(true);
    notificationOn = false;
    const auto window = OpenSettings();
    EXPECT_TRUE(window->_toggleSound->IsOn());
    EXPECT_FALSE(window->_toggleMusic->IsOn());
    EXPECT_TRUE(window->_toggleNotification->IsOn());
    EXPECT_FALSE(engine::Prefs::HasKey("SoundState"));
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(notificationSwitches.empty());

    // Notifications start off, so the first press asks for on and the second for off.
    Press(window, "Setting/Notification");
    EXPECT_EQ(notificationSwitches, std::vector<bool>{true});
    Press(window, "Setting/Notification");
    EXPECT_EQ(notificationSwitches, (std::vector<bool>{true, false}));
}

TEST_F(GameSettingTest, TheFacebookButtonFollowsTheBindingAndItsListenersGoWithTheWindow) {
    Account()->FacebookId("fb-1");
    auto window = OpenSettings();
    // For a bound account the marker object shows and the button cannot be pressed; unbound is the
    // reverse. The test goes through both directions.
    EXPECT_TRUE(window->_goBindFacebook->ActiveSelf());
    EXPECT_FALSE(window->_btnBindFacebook->Interactable());
    // Asserted because calling an empty std::function throws.
    ASSERT_TRUE(logoutListener);
    logoutListener(false);
    EXPECT_TRUE(window->_goBindFacebook->ActiveSelf()) << "a failed unbind changes nothing";
    Account()->FacebookId("");
    logoutListener(true);
    EXPECT_FALSE(window->_goBindFacebook->ActiveSelf());
    EXPECT_TRUE(window->_btnBindFacebook->Interactable());

    Press(window, "Setting/BtnFB");
    EXPECT_TRUE(IsOpen("UIBindFaceBook")) << "not bound: the bind prompt";
    Manager().CloseWindow("UIBindFaceBook", true);
    loginListener(true);
    EXPECT_TRUE(window->_goBindFacebook->ActiveSelf());
    EXPECT_FALSE(window->_btnBindFacebook->Interactable());

    Account()->FacebookId("fb-1");
    // The bound look has disabled the button, so it is enabled by hand to let the press reach the
    // handler and its unbind branch.
    window->_btnBindFacebook->SetInteractable(true);
    Press(window, "Setting/BtnFB");
    EXPECT_EQ(logouts, 1) << "bound: the unbind";

    Press(window, "Btnclose");
    // The listeners are looked at after a frame, once the closed window has had time to go.
    Frames(1);
    EXPECT_FALSE(loginListener);
    EXPECT_FALSE(logoutListener);
}

TEST_F(GameSettingTest, ContactUsNeedsTheNetworkAndRateUsOpensThePrompt) {
    SetNetwork(false);
    auto window = OpenSettings();
    Press(window, "Setting/Btncontactus");
    ASSERT_TRUE(PlayUntil([] { return static_cast<bool>(Box()); }));
    EXPECT_TRUE(BoxShows("&key.UI_NTWORKXNET_TItle", "&key.UI_NTWORKXNET_Content"));
    EXPECT_FALSE(IsOpen(UIContactUsController::kWindowName));
    // The box is closed first, so that the next press meets the settings window as it was.
    Manager().CloseWindow("UIMsgBox", true);

    SetNetwork(true);
    Press(window, "Setting/Btncontactus");
    EXPECT_TRUE(IsOpen(UIContactUsController::kWindowName));
    // No "auto" here: the player asked for the conversation.
    EXPECT_EQ(GameEvents().back(), "GAME_EVENT_CONTACT_US");
    Manager().CloseWindow(UIContactUsController::kWindowName, true);
    Press(window, "Setting/Btnrateus");
    EXPECT_TRUE(IsOpen("UIRateUs"));
}

TEST_F(GameSettingTest, TheRedPointShowsWhileAReplyIsUnreadAndGoesOnceTheConversationHasLoaded) {
    AddReply();
    const auto window = OpenSettings();
    ASSERT_TRUE(PlayUntil([&] { return RedPointShows(window); }));
    Press(window, "Setting/Btncontactus");
    ASSERT_TRUE(PlayUntil([&] { return !RedPointShows(window); }));
    // The one bubble is the reply added above, so the red point went out with that reply loaded.
    EXPECT_EQ(
        Manager().GetUIWindow<UIContactUsController>(UIContactUsController::kWindowName)->_bubbles.size(),
        1u);
}

TEST_F(GameSettingTest, AClosedWindowNoLongerListensAndALateCheckReplyChangesNothing) {
    // With a reply waiting, the late answer is one that would light the red point if the window
    // were still there.
    AddReply();
    session.DelayReplies("CCheckUserComplainMessage", std::chrono::milliseconds(300));
    auto window = OpenSettings();
    Press(window, "Btnclose");
    Frames(1);
    // The reference turns false once the window is destroyed, although the variable still exists.
    ASSERT_FALSE(window);
    Settings::RedPointStatus.Raise(true);
    // The check went out although the window was closed. Five frames of 0.1 s then outlast the 0.3
    // s delay, so its answer arrives with no window to show it.
    ASSERT_TRUE(PlayUntil([this] { return Checks() == 1; }));
    Frames(5, 0.1f);

    window = OpenSettings();
    Settings::RedPointStatus.Raise(true);
    EXPECT_TRUE(RedPointShows(window)) << "the open window still hears the class-wide event";
    // Counted at the end, so it covers both the event raised without a window and the late reply.
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

}  // namespace
