/*
 * Checks how HeartBeatSubSystem counts time while logged in and asks for a "no network" message
 * box whenever ten seconds have passed. Most tests call Update on a watchdog directly; the last
 * one builds a small game through Main, so that confirming the box can log a real game out. Boxes
 * are recorded by UISeam, a store shared between tests, which the fixture clears on both sides.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/Game.h"
#include "framework/Main.h"
#include "net/HeartBeatSubSystem.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "net/ui/UISeam.h"
#include "support/EngineFixture.h"

namespace {

// The watchdog is the one subsystem added here, so the boxes counted in the full game test come
// from it.
class WatchdogGame : public Game {
protected:
    void _InitSubSystems() override {
        _subSystemManager.AddGroup("Gameplay");
        _subSystemManager.AddSubSystem<HeartBeatSubSystem>();
    }
};

class WatchdogMain : public Main {
protected:
    std::unique_ptr<::Game> _CreateGame() override { return std::make_unique<WatchdogGame>(); }
};

// The pipeline reports no network unless told otherwise; the watchdog's message boxes are recorded.
class NetworkWatchdogTest : public EngineFixture {
protected:
    // The base constructor takes the reachability so that the online fixture can pass 2 and reuse
    // the rest of the setup.
    explicit NetworkWatchdogTest(int reachability = 0) {
        MirelSDK::APIEnvironment::Reachability = [reachability] { return reachability; };
        MirelSDK::APIEnvironment::Server = [] {
            return MirelSDK::APIEnvironment::ServerSettings{"http://127.0.0.1:9", "watchdog", 15};
        };
        UISeam::Recorder().Clear();
    }
    ~NetworkWatchdogTest() override {
        MirelSDK::APIEnvironment::Reset();
        UISeam::Recorder().Clear();
    }

    // Updates the watchdog `seconds` times with one second each.
    void Run(HeartBeatSubSystem& watchdog, int seconds) {
        // Whole seconds add up exactly in a float, so the count reaches 10 precisely on the tenth
        // call.
        for (int i = 0; i < seconds; ++i) watchdog.Update(1.0f);
    }

    static size_t Boxes() { return UISeam::Recorder().MsgBoxes().size(); }
};

class OnlineWatchdogTest : public NetworkWatchdogTest {
protected:
    OnlineWatchdogTest() : NetworkWatchdogTest(2) {}
};

}  // namespace

TEST_F(NetworkWatchdogTest, WithoutNetworkTheBoxIsAskedForEveryTenSecondsWhileLoggedIn) {
    HeartBeatSubSystem watchdog;
    // Thirty seconds would be enough for three boxes if time were counted while logged out.
    Run(watchdog, 30);
    EXPECT_EQ(Boxes(), 0u) << "not logged in: no count";

    watchdog.OnLogin();
    Run(watchdog, 9);
    EXPECT_EQ(Boxes(), 0u);
    Run(watchdog, 1);
    ASSERT_EQ(Boxes(), 1u) << "the check comes when the count reaches 10 s";
    const GameUI::MsgBox& box = UISeam::Recorder().MsgBoxes().front();
    EXPECT_EQ(box.title, "&key.UI_NTWORKXNET_TItle");
    EXPECT_EQ(box.content, "&key.UI_NTWORKXNET_Content");
    EXPECT_EQ(box.sureBtnTxt, "&key.UI_BUTTON_OK");
    EXPECT_TRUE(box.clickSure);
    EXPECT_TRUE(box.showBtnClose);
    EXPECT_FALSE(box.clickClose);
    EXPECT_TRUE(box.canBackClose);

    // Twenty more seconds bring boxes at 20 s and 30 s, 3 in total, so the count starts again
    // after a box.
    Run(watchdog, 20);
    EXPECT_EQ(Boxes(), 3u);
}

TEST_F(NetworkWatchdogTest, TimeCountedBeforeALogoutCarriesOver) {
    HeartBeatSubSystem watchdog;
    watchdog.OnLogin();
    // The 50 s spent logged out are not counted but the first 7 s are kept: 7 + 2 = 9 asks for
    // nothing, and one more second makes 10.
    Run(watchdog, 7);
    watchdog.OnLogout();
    Run(watchdog, 50);
    watchdog.OnLogin();
    Run(watchdog, 2);
    EXPECT_EQ(Boxes(), 0u);
    Run(watchdog, 1);
    EXPECT_EQ(Boxes(), 1u);
}

TEST_F(OnlineWatchdogTest, WithNetworkNothingIsAsked) {
    HeartBeatSubSystem watchdog;
    watchdog.OnLogin();
    // Without network the same 60 s would have asked for six boxes.
    Run(watchdog, 60);
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(NetworkWatchdogTest, ConfirmingTheBoxLogsTheGameOutAndStopsTheChecks) {
    // Confirming acts on the game held by Main, so this test needs a running one instead of a bare
    // watchdog.
    engine::SceneObject::Create("GameRoot")->AddComponent<WatchdogMain>();
    ASSERT_NE(Main::Game(), nullptr);
    Main::Game()->Login();
    Frames(10, 1.0f);
    ASSERT_EQ(Boxes(), 1u) << "the box is asked for once in 10 s";

    UISeam::Recorder().MsgBoxes().front().clickSure();
    EXPECT_FALSE(Main::Game()->IsLogin());
    // Three more periods pass; the number of boxes must stay at 1 because the logout stopped the
    // count.
    Frames(30, 1.0f);
    EXPECT_EQ(Boxes(), 1u);
    UISeam::Recorder().MsgBoxes().front().clickSure();  // after the logout: nothing
    EXPECT_FALSE(Main::Game()->IsLogin());
}
