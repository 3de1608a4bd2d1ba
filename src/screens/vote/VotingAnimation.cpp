/*
 * Turns a pair's vote figures into two display scores and plays each as a row of hearts. The
 * constructor looks up the scene parts, RunLogic computes the scores and resets both sides, and
 * FixedUpDate then moves each side through its steps on its own. The side that finishes second
 * starts the closing routine, which restores the hearts, runs the callback and starts the fade.
 * RunLogic has to come before the first FixedUpDate, since a fresh side already stands at step 0
 * and would begin showing hearts.
 */
#include "screens/vote/VotingAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableMixConfig.h"
#include "framework/GlobalData.h"
#include "framework/RoutineManager.h"
#include "framework/text/NumberFormat.h"
#include "game/cache/RoomSolution.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/common/Global.h"

namespace {

// Empty when the parent or the path is missing; callers test the result or pass it on, so lookups
// can be chained.
engine::Ref<engine::SceneObject> ChildAt(const engine::Ref<engine::SceneObject>& parent,
                                         const std::string& path) {
    const engine::Ref<engine::Transform> found =
        parent ? parent->GetTransform()->Find(path) : engine::Ref<engine::Transform>();
    return found ? found->GetSceneObject() : engine::Ref<engine::SceneObject>();
}

template <class T>
engine::Ref<T> ComponentAt(const engine::Ref<engine::SceneObject>& parent, const std::string& path) {
    const engine::Ref<engine::SceneObject> child = ChildAt(parent, path);
    return child ? child->GetComponent<T>() : engine::Ref<T>();
}

// Child order is play order, index 0 first. Without an "AnimStart" row the list is empty and the
// side ends at its first interval.
std::vector<engine::Ref<engine::SceneObject>> HeartsOf(const engine::Ref<engine::SceneObject>& player) {
    std::vector<engine::Ref<engine::SceneObject>> hearts;
    const engine::Ref<engine::SceneObject> row = ChildAt(player, "AnimStart");
    if (!row) return hearts;
    const engine::Ref<engine::Transform> transform = row->GetTransform();
    for (int index = 0; index < transform->ChildCount(); ++index)
        hearts.push_back(transform->GetChild(index)->GetSceneObject());
    return hearts;
}

// Read from row 1 at each call. A missing row gives 0, and GetShowScore then uses the plain
// votes-per-show share from the first show on.
uint32_t DesignMinShow() {
    const auto config = MirelSDK::TableManager::Instance()->GetTableByID<TableMixConfig>(1);
    return config ? static_cast<uint32_t>(config->DesignMinShow) : 0;
}

void SetHead(const engine::Ref<engine::Image>& head, std::shared_ptr<engine::Sprite> sprite) {
    if (head) head->SetSprite(std::move(sprite));
}

}  // namespace

VotingAnimation::VotingAnimation(const engine::Ref<engine::SceneObject>& votingAnimation,
                                 std::shared_ptr<RoomSolution> roomSolution1,
                                 std::shared_ptr<RoomSolution> roomSolution2)
    : _votingAnimation(votingAnimation),
      Player1Ani(ChildAt(votingAnimation, "Player1Ani")),
      Player2Ani(ChildAt(votingAnimation, "Player2Ani")),
      _roomSolution1(std::move(roomSolution1)),
      _roomSolution2(std::move(roomSolution2)) {
    if (_votingAnimation) _votingAnimation->SetActive(true);
    _sides[0].root = Player1Ani;
    _sides[1].root = Player2Ani;
    for (Side& side : _sides) side.hearts = HeartsOf(side.root);
}

void VotingAnimation::RunLogic(Recall recall, const std::string& upOrDown) {
    // Stored before the scores are computed, because GetShowScore reads it to decide which design
    // gets the extra vote.
    _upOrDown = upOrDown;
    const float score1 = _roomSolution1 ? GetShowScore(*_roomSolution1) : 0;
    const float score2 = _roomSolution2 ? GetShowScore(*_roomSolution2) : 0;
    if (_roomSolution1) setBaseDataShow(Player1Ani, *_roomSolution1, score1);
    if (_roomSolution2) setBaseDataShow(Player2Ani, *_roomSolution2, score2);
    _recall = std::move(recall);
    StartSide(_sides[0], score1);
    StartSide(_sides[1], score2);
}

float VotingAnimation::GetShowScore(const RoomSolution& solution) const {
    // Compared by address, so a copy of a design would not get the extra vote.
    const bool chosen = (_upOrDown == "Up" && &solution == _roomSolution1.get()) ||
                        (_upOrDown == "Down" && &solution == _roomSolution2.get());
    const float votes = static_cast<float>(solution.VoteTimes()) + (chosen ? 1.0f : 0.0f);
    const uint32_t minShow = DesignMinShow();
    const uint32_t shows = solution.ShowTimes();
    float bonus = 0;
    // Above half the minimum shows, the bonus is VoteMax times votes per show; shows cannot be 0
    // here. At or below half, each show still lacking counts as half a vote: with VoteMax 2,
    // minimum 10, 4 shows and 2 votes it is 2 / 10 * (6 * 0.5 + 2) = 1. There shows is below
    // minShow, so the unsigned subtraction cannot wrap.
    if (shows > minShow * 0.5) {
        bonus = solution.VoteMax() * (votes / static_cast<float>(shows));
    } else if (minShow > 0) {
        // With no minimum there is no prior to spread (and no shows either): no bonus.
        bonus = (solution.VoteMax() / static_cast<float>(minShow)) *
                (static_cast<float>(minShow - shows) * 0.5f + votes);
    }
    return solution.Score() + bonus;
}

void VotingAnimation::setBaseDataShow(const engine::Ref<engine::SceneObject>& player,
                                      const RoomSolution& solution, float score) {
    if (const auto name = ComponentAt<engine::Text>(player, "PlayerName"))
        name->SetText(solution.PlayerName());
    if (const auto shown = ChildAt(player, "ShowScore")) {
        shown->SetActive(GlobalData::g_ShowId);
        if (const auto text = shown->GetComponent<engine::Text>())
            text->SetText(NumberFormat::Format(Culture::Current(), score, ""));
    }
    const engine::Ref<engine::Image> head = ComponentAt<engine::Image>(player, "HeadImage/Head");
    // Set at once, since the picture may come later or without a texture; with no hook this one
    // stays.
    SetHead(head, Global::LoadRes<engine::Sprite>(kDefaultHead));
    const auto& getFacebookPic = Global::Hooks().getFacebookPic;
    if (!getFacebookPic) return;
    getFacebookPic(
        solution.FaceBookId(), [head](const std::string&, const std::shared_ptr<engine::Texture2D>& texture) {
            if (!texture) {
                SetHead(head, Global::LoadRes<engine::Sprite>(kDefaultHead));
                return;
            }
            const engine::Rect whole{0, 0, static_cast<float>(texture->Width()),
                                     static_cast<float>(texture->Height())};
            SetHead(head, std::make_shared<engine::Sprite>(texture->Name(), texture, whole, glm::vec2(0, 0)));
        });
}

void VotingAnimation::StartSide(Side& side, float score) {
    side._showScore = score;
    side._playerIndex = 0;
    side._theLastStarNowValue = 0;
    side._addTime = 0;
    side._step = 0;
    const float hearts = static_cast<float>(side.hearts.size());
    // NaN has no int value to cast to, so it plays like a score of 0: one empty heart, then the
    // end.
    if (std::isnan(score)) {
        side._targetStarIndex = -1;
        side._theLastStarAllValue = 0;
        return;
    }
    const float whole = std::trunc(score);
    // A score of 3.4 gives target index 2 and fraction 0.4: hearts 0 to 2 are full and heart 3 is
    // partial. A score of 0.4 gives -1, so heart 0 is the partial one. Clamping before the cast
    // keeps a huge or infinite score within int.
    side._targetStarIndex = static_cast<int>(std::clamp(whole - 1.0f, -1.0f, hearts));
    side._theLastStarAllValue = std::isfinite(score) ? score - whole : 0;
}

void VotingAnimation::FixedUpDate() {
    const float deltaTime = engine::Time::fixedDeltaTime();
    for (Side& side : _sides) StepSide(side, deltaTime);
}

void VotingAnimation::StepSide(Side& side, float deltaTime) {
    switch (side._step) {
        case 0:
            side._addTime += deltaTime;
            if (side._addTime >= kStarInterval) {
                PlayCompleteStar(side);
                // Reset to 0, not reduced by the interval, so overshoot is dropped: with a 0.05 s
                // step a heart comes every fourth step, at 0.2 s.
                side._addTime = 0;
            }
            break;
        case 1:
            // Advances per call, whatever deltaTime is. A fraction of 0.4 ends the side on the
            // 27th step (0.405), with 0.39 as the last fill drawn; a fraction of 0 ends it on the
            // first.
            side._theLastStarNowValue += kFillStep;
            if (side._theLastStarNowValue < side._theLastStarAllValue) {
                if (side._TheUnComplateStar)
                    side._TheUnComplateStar->SetFillAmount(side._theLastStarNowValue);
            } else {
                EndSide(side);
            }
            break;
        default:
            break;
    }
}

void VotingAnimation::PlayCompleteStar(Side& side) {
    // Past the last heart the side has nothing more to show.
    if (side._playerIndex >= static_cast<int>(side.hearts.size())) {
        EndSide(side);
        return;
    }
    const engine::Ref<engine::SceneObject> heart = side.hearts[side._playerIndex];
    // Shown before the index test, as the partial heart has to be visible too.
    if (heart) heart->SetActive(true);
    if (side._playerIndex <= side._targetStarIndex) {
        ++side._playerIndex;
        return;
    }
    side._step = 1;
    side._TheUnComplateStar = ComponentAt<engine::Image>(heart, "HeartRed");
    InitHeartState(heart);
}

// Switches the animator off to leave the fill to StepSide; ResetSide undoes these changes.
void VotingAnimation::InitHeartState(const engine::Ref<engine::SceneObject>& heart) {
    if (!heart) return;
    if (const auto animator = heart->GetComponent<engine::Animator>()) animator->SetEnabled(false);
    if (const auto light = ChildAt(heart, "HeartRed_light3")) light->SetActive(false);
    if (const auto red = ComponentAt<engine::Image>(heart, "HeartRed")) red->SetFillAmount(0);
}

void VotingAnimation::EndSide(Side& side) {
    side._step = 2;
    PlayOver();
}

// Reached once per side in a run. Only the later side passes the test, even when both end in the
// same step, so the closing routine starts once. shared_from_this needs the animation to be owned
// by a shared pointer already.
void VotingAnimation::PlayOver() {
    if (_sides[0]._step != 2 || _sides[1]._step != 2) return;
    if (RoutineManager::Instance)
        RoutineManager::Instance->StartRoutine(WaitAndCloseAnim(shared_from_this()));
}

// Treats the hearts alike, whichever was partial, so a later animation on the same overlay finds
// them hidden, full and animated.
void VotingAnimation::ResetSide(const Side& side) {
    for (const engine::Ref<engine::SceneObject>& heart : side.hearts) {
        if (!heart) continue;
        heart->SetActive(false);
        if (const auto red = ComponentAt<engine::Image>(heart, "HeartRed")) red->SetFillAmount(1);
        if (const auto animator = heart->GetComponent<engine::Animator>()) animator->SetEnabled(true);
        if (const auto light = ChildAt(heart, "HeartRed_light3")) light->SetActive(true);
    }
}

// The by-value pointer keeps the animation alive through the delay, even if its owner lets go. The
// callback runs before the fade starts, while the overlay is still showing.
engine::Routine VotingAnimation::WaitAndCloseAnim(std::shared_ptr<VotingAnimation> self) {
    co_await engine::Seconds{kCloseDelay};
    for (const Side& side : self->_sides) ResetSide(side);
    if (self->_recall) self->_recall();
    if (RoutineManager::Instance) RoutineManager::Instance->StartRoutine(SetAlpha(self->_votingAnimation));
}

// Takes the overlay and not the animation, which may be gone by then. The step is per frame, so a
// fade from alpha 1 lasts about 20 frames at any frame rate.
engine::Routine VotingAnimation::SetAlpha(engine::Ref<engine::SceneObject> overlay) {
    engine::Ref<engine::CanvasGroup> group =
        overlay ? overlay->GetComponent<engine::CanvasGroup>() : engine::Ref<engine::CanvasGroup>();
    while (group && group->Alpha() > 0) {
        group->SetAlpha(group->Alpha() - kFadeStep);
        co_await engine::NextFrame{};
    }
    // The constructor activates the overlay but does not touch its alpha; left at 0, the next run
    // would be invisible.
    if (group) group->SetAlpha(1);
    if (overlay) overlay->SetActive(false);
}
