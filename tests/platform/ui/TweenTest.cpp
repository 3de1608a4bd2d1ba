/*
 * Steps tweens through chosen frame times and checks where their targets land, how often
 * completion callbacks run and what is still active. A test makes a tween through engine::Tweens,
 * advances time with Frames(count, seconds) and reads the transform back. The spline and the ease
 * functions are also called directly, with no frames, and the last test goes through the
 * TweenAnimation component instead of the static calls. Callback counters sit in a shared_ptr
 * captured by value, so a callback that outlives the test body still has a live counter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/ui/CatmullRomPath.h"
#include "platform/ui/Easing.h"
#include "platform/ui/TweenAnimation.h"
#include "platform/ui/Tweens.h"
#include "support/EngineFixture.h"

namespace {

class TweenTest : public EngineFixture {};

TEST_F(TweenTest, OneSecondOverUnevenFramesEndsExactlyAtItsTargetAndCompletesOnce) {
    auto object = engine::SceneObject::Create("Coin");
    auto transform = object->GetTransform();
    transform->SetLocalPosition({1, 2, 3});
    auto completions = std::make_shared<int>(0);
    engine::Tweens::LocalMove(transform, {10, -4, 0.3f}, 1.0f)->OnComplete([completions] { ++*completions; });

    // 0.1 + 0.5 + 0.25 is 0.85 s of the 1 s duration, so the tween has to be short of its target
    // and silent.
    for (float dt : {0.1f, 0.5f, 0.25f}) Frames(1, dt);
    EXPECT_NE(transform->LocalPosition(), glm::vec3(10, -4, 0.3f));
    EXPECT_EQ(*completions, 0);
    // The time now passes 1 s and goes on to 1.31 s. The overshoot must be cut to the exact
    // target, since the comparison below allows no rounding, and the spare frames would show up a
    // second completion.
    for (float dt : {0.15f, 0.3f, 0.01f}) Frames(1, dt);

    EXPECT_EQ(transform->LocalPosition(), glm::vec3(10, -4, 0.3f));
    EXPECT_EQ(*completions, 1);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsWithoutCallingBack) {
    auto object = engine::SceneObject::Create("Coin");
    auto completions = std::make_shared<int>(0);
    auto tween = engine::Tweens::Scale(object->GetTransform(), 2.0f, 1.0f);
    tween->OnComplete([completions] { ++*completions; });
    // 0.3 s of 1 s: the tween is in mid-flight when its target goes. The 2 s that follow would be
    // more than enough to complete it.
    Frames(3, 0.1f);
    engine::DestroyImmediate(object);
    Frames(20, 0.1f);

    EXPECT_EQ(*completions, 0);
    EXPECT_FALSE(tween->IsActive());
    // A tween that lost its target is neither active nor complete, so a false IsActive() alone
    // does not mean that it finished.
    EXPECT_FALSE(tween->IsComplete());
}

TEST_F(TweenTest, DelayReadsStartValuesWhenItEndsAndSingleAxisLeavesTheOthers) {
    auto transform = engine::SceneObject::Create("Bar")->GetTransform();
    engine::Tweens::LocalMoveX(transform, 5, 0.5f)->SetDelay(0.5f).SetEase(engine::Ease::Linear);
    Frames(1, 0.25f);
    transform->SetLocalPosition({1, 7, 0});  // moved during the delay: the tween starts from here
    Frames(1, 0.5f);                         // 0.25 s into the tween
    // 0.75 s less the 0.5 s delay is half of the 0.5 s tween, and linear from 1 to 5 that gives 3.
    // A start value read at creation, 0, would give 2.5.
    EXPECT_FLOAT_EQ(transform->LocalPosition().x, 3);
    EXPECT_FLOAT_EQ(transform->LocalPosition().y, 7);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndKillWithoutStaysPut) {
    auto a = engine::SceneObject::Create("A")->GetTransform();
    auto b = engine::SceneObject::Create("B")->GetTransform();
    auto completions = std::make_shared<int>(0);
    engine::Tweens::LocalMove(a, {4, 0, 0}, 1)->OnComplete([completions] { ++*completions; });
    engine::Tweens::LocalMove(b, {4, 0, 0}, 1)->OnComplete([completions] { ++*completions; });
    Frames(1, 0.5f);
    // Measured rather than computed, so the check below does not depend on the default ease.
    const glm::vec3 halfway = b->LocalPosition();

    EXPECT_EQ(engine::Tweens::Kill(a, true), 1);
    EXPECT_EQ(engine::Tweens::Kill(b), 1);
    // Another full second, in which b would reach its target if it were still running.
    Frames(2, 0.5f);
    EXPECT_EQ(a->LocalPosition(), glm::vec3(4, 0, 0));
    EXPECT_EQ(b->LocalPosition(), halfway);
    // Both tweens share the counter: the one completed by Kill adds 1, the one merely stopped adds
    // nothing.
    EXPECT_EQ(*completions, 1);
}

TEST_F(TweenTest, AFailingCompletionIsLoggedAndOtherTweensGoOn) {
    auto a = engine::SceneObject::Create("A")->GetTransform();
    auto b = engine::SceneObject::Create("B")->GetTransform();
    engine::Tweens::LocalMove(a, {1, 0, 0}, 0.1f)->OnComplete([] { throw std::runtime_error("boom"); });
    engine::Tweens::LocalMove(b, {1, 0, 0}, 0.1f);
    // Both tweens end within this one frame, so an exception that escaped the callback could keep
    // b from its end value.
    Frames(1, 0.2f);
    EXPECT_EQ(b->LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "boom"));
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ALocalPathPassesItsWaypointsAndEndsOnTheLast) {
    engine::CatmullRomPath path({{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}, 10);
    bool passed = false;
    // Samples lie 0.01 apart and need not hit the middle waypoint exactly, hence the 0.5
    // tolerance; the two ends are compared exactly.
    for (int i = 0; i <= 100; ++i) {
        passed = passed || glm::distance(path.PointAt(i / 100.0f), glm::vec3(10, 10, 0)) < 0.5f;
    }
    EXPECT_TRUE(passed);
    EXPECT_EQ(path.PointAt(1), glm::vec3(20, 0, 0));
    EXPECT_EQ(path.PointAt(0), glm::vec3(0, 0, 0));

    auto transform = engine::SceneObject::Create("Goods")->GetTransform();
    engine::Tweens::LocalPath(transform, {{10, 10, 0}, {20, 0, 0}}, 1);
    // 1.1 s for a 1 s path: the extra frame covers rounding in the sum of 0.1 s steps.
    Frames(11, 0.1f);
    EXPECT_EQ(transform->LocalPosition(), glm::vec3(20, 0, 0));
}

TEST_F(TweenTest, EveryEaseStartsAtZeroEndsAtOneAndIsNamed) {
    // Counts on the enumerators running from 0 without gaps and on InOutBounce being the last; an
    // ease added behind it would not be visited.
    for (int i = 0; i <= static_cast<int>(engine::Ease::InOutBounce); ++i) {
        const auto ease = static_cast<engine::Ease>(i);
        EXPECT_FLOAT_EQ(engine::Easing::Evaluate(ease, 0), 0) << i;
        EXPECT_FLOAT_EQ(engine::Easing::Evaluate(ease, 1), 1) << i;
    }
    // 1 - (1 - 0.5)² = 0.75; the mirrored ease-in curve would give 0.25.
    EXPECT_FLOAT_EQ(engine::Easing::Evaluate(engine::Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_EQ(engine::Easing::FromName("InOutBack"), engine::Ease::InOutBack);
    EXPECT_FALSE(engine::Easing::FromName("Wobble"));
}

TEST_F(TweenTest, TweenAnimationPlaysAtStartAndRestartsFromItsFirstStart) {
    auto object = engine::SceneObject::Create("Arrow");
    auto animation = object->AddComponent<engine::TweenAnimation>();
    // Set before the first frame, because the component starts playing by itself there and no
    // explicit play call follows.
    animation->kind = engine::TweenAnimation::Kind::Scale;
    animation->endValue = {2, 2, 2};
    animation->duration = 0.5f;
    Frames(1, 0.1f);
    EXPECT_TRUE(animation->IsPlaying());
    Frames(10, 0.1f);
    EXPECT_EQ(object->GetTransform()->LocalScale(), glm::vec3(2, 2, 2));

    animation->Restart();
    // Restart takes effect without a frame in between and goes back to the scale from before the
    // first play, not to the 2 at which the object now stands.
    EXPECT_EQ(object->GetTransform()->LocalScale(), glm::vec3(1, 1, 1));
    EXPECT_TRUE(animation->IsPlaying());
}

}  // namespace
