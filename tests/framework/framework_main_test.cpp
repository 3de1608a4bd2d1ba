/*
 * Checks how Main drives a game from waking to destruction. Adding a Main component creates the
 * Game through _CreateGame, and the game registers its subsystems; engine frames, pauses and
 * destruction are then passed on to them. The recording subsystems write each call to a Journal
 * shared by the tests, so order and count can be compared with a list. Variants with a broken game
 * or none at all show how start-up fails.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Game.h"
#include "framework/Main.h"
#include "framework_recording_subsystems.h"
#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

using namespace recording;
using Calls = std::vector<std::string>;

namespace {

class RecordingGame : public Game {
protected:
    // Calls follow the order of registration across both groups. PlainLogin takes part in Init,
    // login, logout and Release, but not in Start, Update or pauses.
    void _InitSubSystems() override {
        _subSystemManager.AddGroup("Framework");
        _subSystemManager.AddSubSystem<Full<1>>();
        _subSystemManager.AddSubSystem<PlainLogin>();
        _subSystemManager.AddGroup("Gameplay");
        _subSystemManager.AddSubSystem<Full<2>>();
    }
};

// Stops at a subsystem that cannot be constructed.
class BrokenGame : public Game {
protected:
    void _InitSubSystems() override {
        _subSystemManager.AddGroup("Framework");
        _subSystemManager.AddSubSystem<Full<1>>();
        // Its constructor throws, which ends registration here: Full<1> is already initialized and
        // Full<2> is never reached.
        _subSystemManager.AddSubSystem<ThrowingConstructor>();
        _subSystemManager.AddSubSystem<Full<2>>();
    }
};

template <class G>
class MainOf : public Main {
protected:
    // The leading :: is needed because inside Main the name Game means its static accessor, which
    // hides the class.
    std::unique_ptr<::Game> _CreateGame() override { return std::make_unique<G>(); }
};

class NoGameMain : public Main {
protected:
    std::unique_ptr<::Game> _CreateGame() override { return nullptr; }
};

class MainTest : public EngineFixture {
protected:
    // The journal outlives each test, so entries from the previous one must go.
    MainTest() { Journal().clear(); }

    template <class M>
    engine::Ref<M> StartGameRoot() {
        // The component wakes inside AddComponent, so registration is complete, or has failed, by
        // the time this returns.
        return engine::SceneObject::Create("GameRoot")->AddComponent<M>();
    }
};

TEST_F(MainTest, WakingRegistersEverySubsystemBeforeTheFirstFrameAndKeepsTheObject) {
    engine::Ref<Main> main = StartGameRoot<MainOf<RecordingGame>>();

    EXPECT_EQ(Journal(), (Calls{"Full1.Init", "PlainLogin.Init", "Full2.Init"}));
    EXPECT_TRUE(main->GetSceneObject()->KeptAcrossLoads());
    ASSERT_NE(Main::Game(), nullptr);
    EXPECT_EQ(Main::Game()->GetSubSystemManager().Groups().size(), 2u);
    EXPECT_FALSE(main->StartupFailed());
}

TEST_F(MainTest, ForwardsStartFramesPausesAndDestroy) {
    engine::Ref<Main> main = StartGameRoot<MainOf<RecordingGame>>();
    Journal().clear();

    // The first frame runs each Start before the first Update; the second frame below has only
    // updates.
    EXPECT_EQ(CallsOf([&] { TheEngine().Step(0.1f); }),
              (Calls{"Full1.Start", "Full2.Start", "Full1.Update", "Full2.Update"}));
    EXPECT_EQ(CallsOf([&] { TheEngine().Step(0.1f); }), (Calls{"Full1.Update", "Full2.Update"}));
    EXPECT_EQ(CallsOf([&] { TheEngine().SetPaused(true); }),
              (Calls{"Full1.OnAppPause(true)", "Full2.OnAppPause(true)"}));
    EXPECT_EQ(CallsOf([&] { TheEngine().SetPaused(false); }),
              (Calls{"Full1.OnAppPause(false)", "Full2.OnAppPause(false)"}));
    // Release goes backwards through the registration order, so a subsystem is released before
    // those registered ahead of it.
    EXPECT_EQ(CallsOf([&] { engine::DestroyImmediate(main); }),
              (Calls{"Full2.Release", "PlainLogin.Release", "Full1.Release"}));
    EXPECT_EQ(CallsOf([&] { TheEngine().Step(0.1f); }), Calls{});
}

TEST_F(MainTest, UpdatePassesTheScaledFrameTime) {
    StartGameRoot<MainOf<RecordingGame>>();
    engine::Time::setTimeScale(0.5f);
    TheEngine().Step(0.2f);
    // The frame of 0.2 s at a time scale of 0.5 reaches the subsystem as 0.1.
    EXPECT_FLOAT_EQ(GlobalSystem<Full<1>>::Instance->lastDeltaTime, 0.1f);
}

TEST_F(MainTest, StartUpComponentSurvivesSceneLoads) {
    engine::SceneManager::RegisterScene("DecorationStart", [] {});
    engine::Ref<Main> main = StartGameRoot<MainOf<RecordingGame>>();
    // Gets Start out of the way, so that the last frame should show updates alone; a repeated
    // Start would reveal a restart.
    TheEngine().Step(0.1f);
    Journal().clear();

    engine::SceneManager::LoadScene("DecorationStart");
    TheEngine().Step(0.1f);

    EXPECT_TRUE(main);
    EXPECT_EQ(CallsOf([&] { TheEngine().Step(0.1f); }), (Calls{"Full1.Update", "Full2.Update"}));
}

TEST_F(MainTest, LoginAndLogoutAlternate) {
    StartGameRoot<MainOf<RecordingGame>>();
    ::Game& game = *Main::Game();
    const Calls login{"Full1.OnLogin", "PlainLogin.OnLogin", "Full2.OnLogin"};
    const Calls logout{"Full1.OnLogout", "PlainLogin.OnLogout", "Full2.OnLogout"};

    // Logging out before any login calls nothing.
    EXPECT_EQ(CallsOf([&] { game.Logout(); }), Calls{});
    // The second Login in a row is ignored, and so is the second Logout below, so each list holds
    // one round of calls. Unlike Release, OnLogout keeps the registration order.
    EXPECT_EQ(CallsOf([&] {
                  game.Login();
                  game.Login();
              }),
              login);
    EXPECT_TRUE(game.IsLogin());
    EXPECT_EQ(CallsOf([&] {
                  game.Logout();
                  game.Logout();
              }),
              logout);
    EXPECT_FALSE(game.IsLogin());
    EXPECT_EQ(CallsOf([&] { game.Login(); }), login);
}

TEST_F(MainTest, WithoutAGameLogsAndDoesNothingMore) {
    engine::Ref<Main> main = StartGameRoot<NoGameMain>();
    // A frame, a pause and the destruction must each cope with the absent game, and none may add
    // to the single error.
    TheEngine().Step(0.1f);
    TheEngine().SetPaused(true);
    engine::DestroyImmediate(main);

    EXPECT_EQ(Main::Game(), nullptr);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "Framework.Main: no game instance created"));
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 1);
}

TEST_F(MainTest, ConstructorThatThrowsStopsStartUpWithOneErrorAndReleasesWhatWasRegistered) {
    engine::Ref<Main> main = StartGameRoot<MainOf<BrokenGame>>();

    EXPECT_TRUE(main->StartupFailed());
    // Full1 is released while start-up is still being abandoned, before any frame has run.
    EXPECT_EQ(Journal(), (Calls{"Full1.Init", "Full1.Release"}));
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(CapturedLog().Contains(
        engine::LogLevel::Error,
        "Framework.Main: start-up stopped, SubSystemManager could not create ThrowingConstructor"));

    // Neither a later frame nor destroying Main reaches the subsystems again, so Full1 is not
    // released twice.
    EXPECT_EQ(CallsOf([&] {
                  TheEngine().Step(0.1f);
                  engine::DestroyImmediate(main);
              }),
              Calls{});
}

}  // namespace
