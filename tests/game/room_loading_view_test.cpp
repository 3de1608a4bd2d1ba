/*
 * Checks how the loading bar moves toward its real value, which events it raises on the way, and
 * what viewport the room view derives from the screen. The bar tests set a real value, call Update
 * by hand and compare the shown value with the states, values and finishes that the listeners
 * recorded. The finish after a full bar is delayed by routines, so it needs frames and not more
 * updates. The view tests set the screen first and then read pixel and normalized rectangles.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <vector>

#include "framework/RoutineManager.h"
#include "framework/render/SceneRenderer2.h"
#include "game/room/RoomLoadManager.h"
#include "game/room/RoomLoadingSystem.h"
#include "game/room/RoomView.h"
#include "platform/engine/Screen.h"
#include "support/EngineFixture.h"

namespace {

using LOADSTATE = RoomLoadingSystem::LOADSTATE;

class RoomLoadingBarTest : public EngineFixture {
protected:
    RoomLoadingBarTest() {
        // The bars live for the run: earlier tests of the same process leave theirs.
        RoomLoadManager::Instance().DicRoomLoadingSystem.clear();
        // The routines have to be running and global before a bar fills, because the delayed
        // finish depends on them.
        routines.Init();
        routines.ToGlobal();
        bar.delegateLoadState.Add([this](LOADSTATE state) { states.push_back(state); });
        bar.LoadFinish.Add([this] { ++finished; });
        bar.LoadValueRefresh.Add([this](float value) { shown.push_back(value); });
    }
    // Released in the destructor body, while the bar and the vectors its listeners write to still
    // exist.
    ~RoomLoadingBarTest() override { routines.Release(); }

    void Updates(int count) {
        for (int i = 0; i < count; ++i) bar.Update();
    }

    RoutineManager routines;
    RoomLoadingSystem bar;
    std::vector<LOADSTATE> states;
    std::vector<float> shown;
    int finished = 0;
};

TEST_F(RoomLoadingBarTest, TheShownValueCreepsTowardTheRealValueAndStopsAtIt) {
    bar.SetRealValue(0.5f);
    // A slow step is 0.005, so 99 updates give 0.495. The 104 updates in total would give 0.52 if
    // the bar did not stop.
    Updates(99);
    EXPECT_NEAR(bar._nowValue, 0.495f, 1e-4f);
    Updates(5);
    EXPECT_GE(bar._nowValue, 0.5f);
    // Summed floats can fall just short of 0.5 after 100 steps, so one further step beyond the
    // target is allowed.
    EXPECT_LT(bar._nowValue, 0.5f + RoomLoadingSystem::kSlowStep);
    EXPECT_EQ(shown.size(), 104u) << "every update tells the shown value";
    EXPECT_EQ(shown.back(), bar._nowValue);
    EXPECT_TRUE(states.empty());
}

TEST_F(RoomLoadingBarTest, BreakLoadingFreezesTheBarUntilTheRealValueIsSetAgain) {
    bar.SetRealValue(0.9f);
    Updates(10);
    bar.BreakLoading();
    const float frozen = bar._nowValue;
    Updates(10);
    EXPECT_EQ(bar._nowValue, frozen);
    // Setting a real value lifts the freeze, and a real value of 1 moves the bar by the fast step
    // instead of the slow one.
    bar.SetRealValue(1);
    Updates(1);
    EXPECT_NEAR(bar._nowValue, frozen + RoomLoadingSystem::kFastStep, 1e-5f);
}

TEST_F(RoomLoadingBarTest, FillingSetsLoadedOnceAndFinishesOnce0Point2SecondsLater) {
    // One fast step from 0.95 leaves the bar short of 1 and a second one fills it, so the Loaded
    // state is pinned to the second update.
    bar._nowValue = 0.95f;
    bar.SetRealValue(1);
    Updates(1);
    EXPECT_TRUE(states.empty());
    Updates(1);
    EXPECT_EQ(states, std::vector<LOADSTATE>{LOADSTATE::Loaded});
    EXPECT_EQ(bar.LoadState(), LOADSTATE::Loaded);
    // Five frames make 0.15 seconds, still under the 0.2 second delay. The three after them bring
    // it to 0.24.
    Frames(5, 0.03f);
    EXPECT_EQ(finished, 0);
    Frames(3, 0.03f);
    EXPECT_EQ(finished, 1);
    // More updates and frames on a full bar must repeat neither the state nor the finish.
    Updates(5);
    Frames(20);
    EXPECT_EQ(states.size(), 1u);
    EXPECT_EQ(finished, 1);
}

TEST_F(RoomLoadingBarTest, InitDataAndSetLoadStateAlwaysTell) {
    bar.SetRealValue(0.7f);
    Updates(3);
    bar.SetLoadState(LOADSTATE::Downing);
    // Setting the state it already has is told again, so listeners must cope with repeats.
    bar.SetLoadState(LOADSTATE::Downing);
    bar.InitData();
    EXPECT_EQ(states, (std::vector<LOADSTATE>{LOADSTATE::Downing, LOADSTATE::Downing, LOADSTATE::UnLoad}));
    EXPECT_EQ(bar._nowValue, 0);
    EXPECT_EQ(bar._realValue, 0);
}

TEST_F(RoomLoadingBarTest, TheManagerKeepsOneBarPerRoomAndAdvancesThemAll) {
    // The manager lives for the whole run: start without the bars an earlier run of this test made.
    RoomLoadManager::Instance().DicRoomLoadingSystem.clear();
    RoomLoadingSystem& first = RoomLoadManager::Instance().GetOrAdd(9001);
    EXPECT_EQ(&RoomLoadManager::Instance().GetOrAdd(9001), &first);
    EXPECT_EQ(first.RoomId, 9001u);
    // The first bar is still used through its reference after this, so adding a bar must not move
    // the ones already kept.
    RoomLoadingSystem& second = RoomLoadManager::Instance().GetOrAdd(9002);
    first.SetRealValue(1);
    second.SetRealValue(0.5f);
    RoomLoadManager::Instance().Update();
    // One manager update moves both bars, each by its own step: fast for a real value of 1, slow
    // for 0.5.
    EXPECT_NEAR(first._nowValue, RoomLoadingSystem::kFastStep, 1e-6f);
    EXPECT_NEAR(second._nowValue, RoomLoadingSystem::kSlowStep, 1e-6f);
}

class RoomViewTest : public EngineFixture {};

TEST_F(RoomViewTest, APortraitScreenGivesTheBandAtTheTop) {
    for (const auto orientation : {engine::ScreenOrientation::Portrait, engine::ScreenOrientation::PortraitUpsideDown}) {
        engine::Screen::setOrientation(orientation);
        const RoomView& view = RoomView::Instance();
        const glm::vec2 size = view.GetViewportRectSize();
        EXPECT_EQ(size.x, 1080);
        // The width 1080 divided by 0.952381 is just under 1134. The band therefore starts at
        // about y 786 of 1920, and 1134 / 1920 gives the normalized height 0.590625.
        EXPECT_NEAR(size.y, 1080 / 0.952381f, 1e-3f);
        EXPECT_LT(size.y, 1134);
        EXPECT_NEAR(view.GetViewportPosition().y, 1920 - size.y, 1e-3f);
        const engine::Rect rect = view.GetNormalizedViewportRect();
        EXPECT_NEAR(rect.height, 0.590625f, 1e-5f);
        EXPECT_NEAR(rect.y, 1 - 0.590625f, 1e-5f);
        EXPECT_EQ(rect.x, 0);
        EXPECT_EQ(rect.width, 1);
        // Half the width and half the band's height below the top, about (540, 1353), must map to
        // the middle of the band and not of the screen.
        const glm::vec2 middle = view.GetNormalizedPosition({540, 1920 - size.y / 2});
        EXPECT_NEAR(middle.x, 0.5f, 1e-5f);
        EXPECT_NEAR(middle.y, 0.5f, 1e-5f);
    }
}

TEST_F(RoomViewTest, LandscapeGivesZerosAndTheWholeScreen) {
    engine::Screen::setOrientation(engine::ScreenOrientation::LandscapeLeft);
    engine::Screen::setResolution(1920, 1080);
    const RoomView& view = RoomView::Instance();
    EXPECT_EQ(view.GetViewportRectSize(), glm::vec2(0, 0));
    EXPECT_EQ(view.GetViewportPosition(), glm::vec2(0, 0));
    EXPECT_EQ(view.GetNormalizedPosition({100, 100}), glm::vec2(0, 0));
    // In landscape the normalized rectangle is the one result with an area. The pixel size is
    // zero, so it must not be used as a divisor.
    EXPECT_EQ(view.GetNormalizedViewportRect(), (engine::Rect{0, 0, 1, 1}));
}

}  // namespace
