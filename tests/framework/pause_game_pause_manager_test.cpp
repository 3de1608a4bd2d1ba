/*
 * Checks GamePauseManager through the pause and resume calls that reach it from the subsystem
 * manager. A resume runs the queued callbacks and asks the hook for an interstitial, unless a
 * reason registered beforehand suppresses it; the reason is then used up. The fixture's hook
 * records the positions asked for, so the length of that list counts the offers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GamePauseManager.h"
#include "framework/SubSystemManager.h"
#include "support/EngineFixture.h"

namespace {

using Reason = GamePauseManager::PauseReasonMask;

// A GamePauseManager registered like the game's, paused and resumed through the subsystem manager, with
// the interstitial hook recording the positions asked for.
class GamePauseManagerTest : public EngineFixture {
protected:
    GamePauseManagerTest() {
        manager.AddSubSystem<GamePauseManager>("Gameplay");
        // Instance is read after AddSubSystem, which creates the manager; before that there is
        // nothing for it to point to.
        pause = GamePauseManager::Instance;
        GamePauseManager::SetInterstitialHook([this](int position) {
            askedPositions.push_back(position);
            return true;
        });
    }
    // The hook is static and captures this fixture, so it is removed before the recording vector
    // goes away.
    ~GamePauseManagerTest() override { GamePauseManager::SetInterstitialHook(nullptr); }

    void BackgroundAndReturn() {
        manager.OnAppPause(true);
        manager.OnAppPause(false);
    }

    SubSystemManager manager;
    GamePauseManager* pause = nullptr;
    std::vector<int> askedPositions;
};

TEST_F(GamePauseManagerTest, PlainReturnAsksForOneInterstitialPerReturnAtBackGroundReturn) {
    ASSERT_NE(pause, nullptr);
    BackgroundAndReturn();
    EXPECT_EQ(askedPositions, std::vector<int>{GamePauseManager::kBackGroundReturnPosition});
    BackgroundAndReturn();
    EXPECT_EQ(askedPositions.size(), 2u);
    EXPECT_EQ(GamePauseManager::kBackGroundReturnPosition, 1);
}

TEST_F(GamePauseManagerTest, EveryReasonSuppressesOnlyTheNextReturn) {
    for (Reason reason : {Reason::BindFacebook, Reason::LikeUs, Reason::RateUs, Reason::Pay, Reason::Share}) {
        askedPositions.clear();
        pause->RegisterPauseReason(reason);
        BackgroundAndReturn();
        EXPECT_TRUE(askedPositions.empty()) << static_cast<int>(reason);
        // The return has cleared the mask, which is why the second return asks again.
        EXPECT_EQ(pause->PauseReason(), 0);
        BackgroundAndReturn();
        EXPECT_EQ(askedPositions.size(), 1u) << static_cast<int>(reason);
    }
}

TEST_F(GamePauseManagerTest, ReasonsCombineAndAreLoggedWithTheReturn) {
    pause->RegisterPauseReason(Reason::Pay);
    pause->RegisterPauseReason(Reason::Share);
    // Reasons are bits and registering adds to the mask instead of replacing it: 8 + 16 = 24.
    EXPECT_EQ(pause->PauseReason(), 24);
    BackgroundAndReturn();
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Info, ",  pause reason = 24"));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Info, "pause time : "));
}

TEST_F(GamePauseManagerTest, ResumeWithoutPauseStillOffersAndAForegroundReasonSuppressesIt) {
    // A resume counts as a return even if no pause came before it.
    manager.OnAppPause(false);
    EXPECT_EQ(askedPositions.size(), 1u);

    pause->RegisterPauseReason(Reason::RateUs);
    manager.OnAppPause(false);
    // The count stays at 1 because the reason suppressed this offer, although it was registered
    // with the app in the foreground.
    EXPECT_EQ(askedPositions.size(), 1u);
    EXPECT_EQ(pause->PauseReason(), 0);
}

TEST_F(GamePauseManagerTest, CallbacksRunOnceInOrderAtTheNextResume) {
    std::vector<std::string> calls;
    pause->AddCallback([&] { calls.push_back("first"); });
    pause->AddCallback([&] {
        calls.push_back("second");
        // Added while the queue is being run, this one has to wait for the next resume. Running it
        // at once would put three entries in the first comparison below instead of two.
        pause->AddCallback([&] { calls.push_back("added during the resume"); });
    });

    manager.OnAppPause(true);
    EXPECT_TRUE(calls.empty());
    manager.OnAppPause(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    BackgroundAndReturn();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added during the resume"}));
    // Callbacks are dropped once they have run, so a third return leaves the list at three.
    BackgroundAndReturn();
    EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
