/*
 * Pins down how the loading screen's base class turns reported progress into a picture: how far
 * the display moves in a frame, when the finish hook runs, and what the text and the slider show.
 * A probe subclass counts the hooks and is added to the built-in screen, so real widgets are read.
 * SetLoadingProgress sets a target, and the frames that follow carry the display towards it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/assets/BuiltinResources.h"
#include "platform/assets/Template.h"
#include "platform/engine/Lifecycle.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/SettingsFixture.h"
#include "ui/UIRoot.h"
#include "ui/loading/UILoadBase.h"

namespace {

// Counts the hooks and remembers the frame of each finish.
class ProbeLoad : public UILoadBase {
public:
    int awakes = 0;
    int starts = 0;
    int updates = 0;
    int finishes = 0;
    int finishFrame = -1;
    uint32_t fullValue = 100;

protected:
    void OnAwake() override { ++awakes; }
    void OnLoadStart() override {
        ++starts;
        SliderFullValue = fullValue;
    }
    void OnUpdate() override { ++updates; }
    void OnLoadFinish() override {
        ++finishes;
        // OnUpdate has already counted the current frame when the finish hook runs, so the stored
        // number is the frame itself, counted from 1. The check for a negative value keeps the
        // first finish.
        if (finishFrame < 0) finishFrame = updates;
    }
};

class UILoadBaseTest : public SettingsFixture {
protected:
    engine::Ref<ProbeLoad> Screen(uint32_t fullValue) {
        const auto asset = engine::BuiltinResources::Load<engine::Template>("UI/UIGameLoad");
        screen_ = asset->Instantiate(UIRoot::Instance()->mRoot->GetTransform());
        auto load = screen_->AddComponent<ProbeLoad>();
        // The awake hook has run inside AddComponent, but the start hook has not, so a value set
        // here is still in time for OnLoadStart to pass on.
        load->fullValue = fullValue;
        return load;
    }
    // Reads the screen made last: after a second call of Screen, the first one is out of reach
    // here.
    std::string Text() const {
        return screen_->GetTransform()->Find("StepValue")->GetSceneObject()->GetComponent<engine::Text>()->GetText();
    }
    float Bar() const {
        return screen_->GetTransform()->Find("LoadingObj/Slider")->GetSceneObject()->GetComponent<engine::Slider>()->Value();
    }

    engine::Ref<engine::SceneObject> screen_;
};

TEST_F(UILoadBaseTest, TheDisplayCreepsByTheBoundedStepAndFinishesOnceInTheFrameItFills) {
    // The frame count is full divided by the step, rounded up. For 134 the step is trunc(2.01) =
    // 2, giving 67 frames; for 1000 it is 15, and 66 steps reach 990, so the 67th is cut to the 10
    // that remain.
    struct Case {
        uint32_t full;
        int finishFrame;
    };
    // step = max(1, trunc(full * 0.015)): 1 up to 133, 2 from 134.
    for (const Case c : {Case{100, 100}, Case{130, 130}, Case{133, 133}, Case{134, 67}, Case{1000, 67}}) {
        SCOPED_TRACE(c.full);
        auto load = Screen(c.full);
        EXPECT_EQ(load->awakes, 1);
        load->SetLoadingProgress(c.full);

        // The 20 frames past the end would expose a second finish.
        Frames(c.finishFrame + 20);

        EXPECT_EQ(load->starts, 1);
        EXPECT_EQ(load->finishes, 1);
        EXPECT_EQ(load->finishFrame, c.finishFrame);
        EXPECT_EQ(load->DisplayProgress(), c.full);
        EXPECT_EQ(Text(), "100%");
        EXPECT_FLOAT_EQ(Bar(), 1.0f);
        engine::DestroyImmediate(screen_);
    }
}

TEST_F(UILoadBaseTest, TheTextIsTheSinglePrecisionPercentageInGeneralFormat) {
    auto load = Screen(130);
    load->SetLoadingProgress(1);
    Frames(1);
    // 1 / 130 * 100 is 0.76923077 in exact digits, and seven significant digits leave 0.7692308. A
    // whole value such as 57 gets no decimals.
    EXPECT_EQ(Text(), "0.7692308%");

    auto whole = Screen(100);
    whole->SetLoadingProgress(57);
    Frames(57);
    EXPECT_EQ(Text(), "57%");
    EXPECT_FLOAT_EQ(Bar(), 0.57f);
}

TEST_F(UILoadBaseTest, ALowerReportHoldsTheBarAndNeverOvershoots) {
    auto load = Screen(100);
    load->SetLoadingProgress(10);
    Frames(30);
    EXPECT_EQ(load->DisplayProgress(), 10u);

    // The report falls below what is shown; the display neither moves back nor creeps on.
    load->SetLoadingProgress(4);
    Frames(5);
    EXPECT_EQ(load->DisplayProgress(), 10u);
    EXPECT_EQ(Text(), "10%");

    load->SetLoadingProgress(12);
    Frames(1);
    EXPECT_EQ(load->DisplayProgress(), 11u);
    EXPECT_EQ(load->finishes, 0);
}

TEST_F(UILoadBaseTest, PauseFreezesTheDisplayAndResetStartsAgainFromZero) {
    auto load = Screen(100);
    load->SetLoadingProgress(100);
    Frames(20);
    load->Pause();
    Frames(10);
    EXPECT_EQ(load->DisplayProgress(), 20u);
    EXPECT_EQ(load->updates, 30);  // the screen's own update still runs

    // Reset drops the reported target along with the display and lifts the pause: nothing moves
    // until a new report, and then the count starts at 1.
    load->Reset();
    Frames(3);
    EXPECT_EQ(load->DisplayProgress(), 0u);
    EXPECT_EQ(Text(), "20%");  // the last picture stays until the report rises

    load->SetLoadingProgress(50);
    Frames(1);
    EXPECT_EQ(load->DisplayProgress(), 1u);
    EXPECT_EQ(Text(), "1%");
}

TEST_F(UILoadBaseTest, TheFakeDurationIsNeverBelowOneSecond) {
    auto load = Screen(100);
    EXPECT_FLOAT_EQ(load->FakeTotalTime(), 1.0f);
    load->SetFakeTotalTime(0.2f);
    EXPECT_FLOAT_EQ(load->FakeTotalTime(), 1.0f);
    load->SetFakeTotalTime(10);
    EXPECT_FLOAT_EQ(load->FakeTotalTime(), 10.0f);
}

}  // namespace
