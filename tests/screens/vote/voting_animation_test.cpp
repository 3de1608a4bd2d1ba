/*
 * Checks the heart overlay's score, its filling hearts, its end and its head pictures. Start gives
 * VotingAnimation the overlay found inside the window, with two designs. FixedUpDate, called by
 * hand, moves the hearts, while Frames plays the closing pause and the fade. The animations of one
 * test share the same overlay objects, so a run must have faded out before the next one begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/cache/RoomSolution.h"
#include "platform/assets/Template.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/vote/VotingAnimation.h"
#include "support/UIFixture.h"

namespace {

// The heart overlay of the shipped voting window (five hearts a side), made on its own and stepped by
// hand, over a mix configuration whose DesignMinShow the test sets.
class VotingAnimationTest : public UIFixture {
protected:
    VotingAnimationTest() {
        Ready();
        window = Global::LoadRes<engine::Template>("UIVote")->Instantiate();
        overlay = window->GetTransform()->Find("Voting/VotingAnimation")->GetSceneObject();
        UseMinShow(20);
    }
    ~VotingAnimationTest() override { engine::DestroyImmediate(window); }

    static void UseMinShow(int minShow) {
        GameLayer::UseTables(
            {{"mixconfig", R"([{"id": 1, "DesignMinShow": )" + std::to_string(minShow) + "}]"}});
    }
    static std::shared_ptr<RoomSolution> Design(float score, uint32_t votes = 0, uint32_t shows = 0,
                                                float voteMax = 0) {
        auto detail = std::make_shared<RoomDetail>();
        detail->set_score(score);
        detail->set_vote_times(votes);
        detail->set_show_times(shows);
        detail->set_votemax(voteMax);
        detail->set_player_name("Ann");
        return std::make_shared<RoomSolution>(detail, 0);
    }
    std::shared_ptr<VotingAnimation> Start(float score1, float score2) {
        auto animation = std::make_shared<VotingAnimation>(overlay, Design(score1), Design(score2));
        animation->RunLogic([this] { ++recalls; }, "Up");
        return animation;
    }
    // Fixed steps until both sides are done; false when they were not within 500 steps.
    static bool StepToEnd(VotingAnimation& animation) {
        // The state is tested before stepping, so a finished animation is not stepped again. The
        // bound turns an animation that never ends into a failure instead of a hang.
        for (int step = 0; step < 500; ++step) {
            if (animation.SideAt(0)._step == 2 && animation.SideAt(1)._step == 2) return true;
            animation.FixedUpDate();
        }
        return false;
    }
    static engine::Ref<engine::Image> Red(const engine::Ref<engine::SceneObject>& heart) {
        return heart->GetTransform()->Find("HeartRed")->GetSceneObject()->GetComponent<engine::Image>();
    }
    // A heart being filled to a fraction, or left empty after a whole score, is shown too, so
    // being active is not enough: the animator must be on and the red image filled to exactly 1.
    static bool Full(const engine::Ref<engine::SceneObject>& heart) {
        return heart->ActiveSelf() && heart->GetComponent<engine::Animator>()->Enabled() &&
               Red(heart)->FillAmount() == 1;
    }
    static int FullHearts(const VotingAnimation::Side& side) {
        int full = 0;
        for (const auto& heart : side.hearts) full += Full(heart);
        return full;
    }
    static int ShownHearts(const VotingAnimation::Side& side) {
        int shown = 0;
        for (const auto& heart : side.hearts) shown += heart->ActiveSelf();
        return shown;
    }

    GameLayer game;
    engine::Ref<engine::SceneObject> window;
    engine::Ref<engine::SceneObject> overlay;
    // Counts the end callbacks of the animations made by Start. It is not reset between runs, so a
    // test with several runs has to clear it.
    int recalls = 0;
};

TEST_F(VotingAnimationTest, TheDisplayScoreAddsTheVotesBonus) {
    struct Case {
        const char* what;
        int minShow;
        uint32_t votes, shows;
        bool chosen;
        float expected;
    };
    // Each design scores 3 with a votemax of 2, so the bonus is twice the share of votes. In the
    // third case 12 shows exceed half of 20, and the chosen design's 2 votes plus this one give
    // 3/12, so 3 + 2 * 0.25 = 3.5. The other design leaves this vote out and gets 2/12. The fifth
    // case has zero shows and must still give a plain 3.
    const std::vector<Case> cases{
        {"the chosen design counts this vote", 20, 0, 2, true, 4.0f},
        {"the other counts its earlier votes only", 20, 0, 2, false, 3.9f},
        {"shows above half the minimum: votes over shows", 20, 2, 12, true, 3.5f},
        {"the other above half the minimum", 20, 2, 12, false, 3.0f + 2.0f * (2.0f / 12.0f)},
        {"no minimum and no shows: no bonus", 0, 0, 0, true, 3.0f},
        {"no minimum with shows", 0, 0, 4, true, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseMinShow(c.minShow);
        const auto design = Design(3, c.votes, c.shows, 2);
        // With "Up" the first design is the chosen one, so the design under test goes first or
        // second depending on the case.
        VotingAnimation animation(overlay, c.chosen ? design : Design(0), c.chosen ? Design(0) : design);
        // Set by hand because RunLogic, which is given the side in the other tests, is not called
        // here.
        animation._upOrDown = "Up";
        EXPECT_FLOAT_EQ(animation.GetShowScore(*design), c.expected);
    }
}

TEST_F(VotingAnimationTest, FullHeartsComeEveryInstantAndTheLastFillsToTheFraction) {
    const auto animation = Start(2.5f, 0.5f);
    const VotingAnimation::Side& side = animation->SideAt(0);
    int firstAt = 0;
    for (int step = 1; step <= 50 && ShownHearts(side) == 0; ++step) {
        animation->FixedUpDate();
        firstAt = step;
    }
    // At 0.02 s a step, the first heart has to come within about one step of the interval.
    EXPECT_NEAR(firstAt * 0.02f, VotingAnimation::kStarInterval, 0.021f);
    EXPECT_EQ(FullHearts(side), 1);
    EXPECT_EQ(ShownHearts(animation->SideAt(1)), 1) << "below 1: the first heart is the partial one";
    EXPECT_EQ(FullHearts(animation->SideAt(1)), 0);
    // Repeating firstAt steps plays one more interval, however many steps that turned out to be.
    for (int step = 0; step < firstAt; ++step) animation->FixedUpDate();
    EXPECT_EQ(FullHearts(side), 2) << "the next heart one interval later";
    for (int step = 0; step < firstAt; ++step) animation->FixedUpDate();
    EXPECT_EQ(ShownHearts(side), 3);
    EXPECT_EQ(FullHearts(side), 2);
    // The two full hearts of 2.5 are done and the third is still filling, so the side has not
    // reached step 2, which StepToEnd waits for.
    EXPECT_EQ(side._step, 1);
    ASSERT_TRUE(StepToEnd(*animation));
    EXPECT_NEAR(Red(side.hearts[2])->FillAmount(), 0.495f, 1e-4f);
    EXPECT_FALSE(side.hearts[2]->GetTransform()->Find("HeartRed_light3")->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(ShownHearts(side), 3);
}

TEST_F(VotingAnimationTest, EveryScoreEndsTheAnimation) {
    struct Case {
        const char* what;
        float score;
        int fullHearts, shownHearts;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // The counts follow from the score: 3.0 gives three full hearts and an empty fourth, while
    // 7.25 and infinity stop at the five that exist. NaN behaves like 0, with one empty heart
    // shown.
    const std::vector<Case> cases{
        {"a whole score leaves its next heart empty", 3.0f, 3, 4},
        {"the last heart full", 5.0f, 5, 5},
        {"above the heart count", 7.25f, 5, 5},
        {"infinite", infinity, 5, 5},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0, 1},
        {"nothing", 0.0f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto animation = Start(c.score, 1.0f);
        ASSERT_TRUE(StepToEnd(*animation));
        const VotingAnimation::Side& side = animation->SideAt(0);
        // The hearts have to be read before any frames are played, as the end of the animation
        // hides them again.
        EXPECT_EQ(FullHearts(side), c.fullHearts);
        EXPECT_EQ(ShownHearts(side), c.shownHearts);
        // The index of the first heart that is not full equals the number of full ones. With all
        // five full there is no such heart, and hearts[5] would be out of range.
        if (c.shownHearts > c.fullHearts) {
            EXPECT_EQ(Red(side.hearts[c.fullHearts])->FillAmount(), 0);
        }
        recalls = 0;
        // One second of frames outlasts the 0.7 s pause, so the callback must have come exactly
        // once for this case.
        Frames(10, 0.1f);
        EXPECT_EQ(recalls, 1);
        // Lets the overlay finish fading before the next case starts on the same hearts.
        Frames(25);
    }
}

TEST_F(VotingAnimationTest, TheEndComesAfterAPauseAndTheOverlayFadesOut) {
    const auto animation = Start(1.5f, 0.5f);
    EXPECT_TRUE(overlay->ActiveSelf());
    ASSERT_TRUE(StepToEnd(*animation));
    // Six frames make 0.6 s, just short of the pause; the two after them reach 0.8 s and pass it.
    Frames(6, 0.1f);
    EXPECT_EQ(recalls, 0) << "0.7 s after both sides";
    Frames(2, 0.1f);
    EXPECT_EQ(recalls, 1);
    for (const auto& side : {animation->SideAt(0), animation->SideAt(1)}) {
        EXPECT_EQ(ShownHearts(side), 0) << "the hearts are put back";
        for (const auto& heart : side.hearts) {
            EXPECT_EQ(Red(heart)->FillAmount(), 1);
            EXPECT_TRUE(heart->GetComponent<engine::Animator>()->Enabled());
        }
    }
    const auto group = overlay->GetComponent<engine::CanvasGroup>();
    // The fade has already begun within those frames, so its present value is the base from which
    // one more frame must take one kFadeStep.
    const float faded = group->Alpha();
    EXPECT_LT(faded, 1);
    Frames(1);
    EXPECT_NEAR(group->Alpha(), faded - VotingAnimation::kFadeStep, 1e-5f);
    Frames(25);
    EXPECT_FALSE(overlay->ActiveSelf());
    // The alpha is back at 1 once the overlay is hidden, so a later run on it does not start
    // transparent.
    EXPECT_EQ(group->Alpha(), 1);
}

TEST_F(VotingAnimationTest, TheHeadIsTheDesignersFacebookPictureOrTheDefault) {
    std::vector<std::string> asked;
    std::shared_ptr<engine::Texture2D> picture = std::make_shared<engine::Texture2D>(40, 30);
    Global::Hooks().getFacebookPic = [&](const std::string& fbId, GlobalHooks::FacebookPicCallback callback) {
        asked.push_back(fbId);
        callback(fbId, fbId == "fb-1" ? picture : nullptr);
    };
    const auto first = Design(2), second = Design(2);
    const_cast<RoomDetail&>(first->Detail()).set_facebook_id("fb-1");
    VotingAnimation animation(overlay, first, second);
    animation.RunLogic(nullptr, "Up");
    // The hook is global and captures locals of this test, so it is cleared before the first
    // ASSERT that could leave the body early.
    Global::Hooks().getFacebookPic = nullptr;
    // The second design has no id, yet its picture is asked for as well, with an empty string.
    EXPECT_EQ(asked, (std::vector<std::string>{"fb-1", ""}));
    const auto head = [&](const char* side) {
        return overlay->GetTransform()
            ->Find(std::string(side) + "/HeadImage/Head")
            ->GetSceneObject()
            ->GetComponent<engine::Image>()
            ->GetSprite();
    };
    ASSERT_TRUE(head("Player1Ani"));
    EXPECT_EQ(head("Player1Ani")->Texture(), picture);
    // The sprite covers the whole 40 by 30 picture.
    EXPECT_EQ(head("Player1Ani")->GetRect(), (engine::Rect{0, 0, 40, 30}));
    EXPECT_EQ(head("Player1Ani")->Pivot(), glm::vec2(0, 0));
    ASSERT_TRUE(head("Player2Ani"));
    EXPECT_EQ(head("Player2Ani")->Name(),
              Global::LoadRes<engine::Sprite>(VotingAnimation::kDefaultHead)->Name());
    EXPECT_EQ(overlay->GetTransform()
                  ->Find("Player1Ani/PlayerName")
                  ->GetSceneObject()
                  ->GetComponent<engine::Text>()
                  ->GetText(),
              "Ann");
    EXPECT_FALSE(overlay->GetTransform()->Find("Player1Ani/ShowScore")->GetSceneObject()->ActiveSelf())
        << "the score shows only with the debug flag";
}

}  // namespace
