#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"

class RoomSolution;

// The result overlay of one vote: for each design of the pair its designer's name and head picture and a
// row of hearts (the children of "AnimStart") filling on the fixed step up to the design's display score:
// a full heart every 0.18 s, then the last one partly, by 0.015 a step. A side whose score reaches past
// its hearts ends at its last full heart. 0.7 s after both sides have ended the hearts are put back, the
// end callback runs and the overlay fades out on the shared routine host. Made per vote, owned through a
// shared pointer (the routines hold it). Main thread only.
class VotingAnimation : public std::enable_shared_from_this<VotingAnimation> {
public:
    using Recall = std::function<void()>;

    static constexpr float kStarInterval = 0.18f;
    static constexpr float kFillStep = 0.015f;
    static constexpr float kCloseDelay = 0.7f;
    static constexpr float kFadeStep = 0.05f;
    static constexpr const char* kDefaultHead = "ui_rete_pic_head";

    // One design's side: its display score and how far its hearts have got.
    struct Side {
        engine::Ref<engine::SceneObject> root;
        float _showScore = 0;
        // Index of the last full heart: the whole part of the score minus 1, within -1 and the heart count.
        int _targetStarIndex = -1;
        // The fill of the partial heart: the fraction of the score.
        float _theLastStarAllValue = 0;
        float _theLastStarNowValue = 0;
        // The next heart to show.
        int _playerIndex = 0;
        float _addTime = 0;
        // 0 showing full hearts, 1 filling the partial heart, 2 done.
        int _step = 0;
        engine::Ref<engine::Image> _TheUnComplateStar;
        std::vector<engine::Ref<engine::SceneObject>> hearts;
    };

    VotingAnimation(const engine::Ref<engine::SceneObject>& votingAnimation,
                    std::shared_ptr<RoomSolution> roomSolution1, std::shared_ptr<RoomSolution> roomSolution2);

    // Starts the hearts for the chosen side ("Up": the first design, "Down": the second).
    void RunLogic(Recall recall, const std::string& upOrDown);
    // One fixed time step of both sides.
    void FixedUpDate();
    float GetShowScore(const RoomSolution& solution) const;

    const Side& SideAt(int index) const { return _sides[index]; }

    engine::Ref<engine::SceneObject> _votingAnimation;
    engine::Ref<engine::SceneObject> Player1Ani;
    engine::Ref<engine::SceneObject> Player2Ani;
    std::shared_ptr<RoomSolution> _roomSolution1;
    std::shared_ptr<RoomSolution> _roomSolution2;
    std::string _upOrDown;
    Recall _recall;

private:
    void setBaseDataShow(const engine::Ref<engine::SceneObject>& player, const RoomSolution& solution,
                         float score);
    void StartSide(Side& side, float score);
    void StepSide(Side& side, float deltaTime);
    void PlayCompleteStar(Side& side);
    static void InitHeartState(const engine::Ref<engine::SceneObject>& heart);
    void EndSide(Side& side);
    void PlayOver();
    static void ResetSide(const Side& side);
    static engine::Routine WaitAndCloseAnim(std::shared_ptr<VotingAnimation> self);
    static engine::Routine SetAlpha(engine::Ref<engine::SceneObject> overlay);

    std::array<Side, 2> _sides;
};
