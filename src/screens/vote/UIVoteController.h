#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/cache/CachedVoteData.h"
#include "game/commands/ServerCMD.h"
#include "home/home_common.pb.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"
#include "screens/vote/ClassPlayerObj.h"
#include "screens/vote/SolutionPlace.h"
#include "screens/vote/VotingAnimation.h"
#include "ui/common/InputLock.h"
#include "ui/window/UIWindowController.h"

class ResObject;
class RoomSolution;

// The voting tab "UIVote": the vote room with its Go button, then a batch of design pairs, one pair at a
// time on two cards. A pick is sent at once, both designs' hearts fill up to their display scores, and the
// next pair scales in. After the batch's last pair the screen waits for the vote replies still out and
// shows the batch's reward (or the full-energy box, or the failure box when a vote failed); confirming
// fetches the next vote room. The progress lives in the vote cache, so a batch left half done resumes at
// its next pair. The tutorial batch (the asset's `_useFakeData`) shows the canned pairs of the tutorial
// table and is paid by the tutorial reward request. Made anew on every opening of the tab. Main thread
// only.
class UIVoteController : public UIWindowController {
public:
    using SolutionPlace = ::SolutionPlace;
    using SolutionPair = ServerCMD::SolutionPair;
    using SolutionPairs = ServerCMD::SolutionPairs;

    static constexpr const char* kWindowName = "UIVote";
    static constexpr float kReduceSpeed = 0.08f;

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;

    void ReFreshWaiting();
    void SetInitWaiting();
    void SetVoteRoomUiElement();
    void BtnGo_Click();
    std::vector<SolutionPair> CreatFakeListRoomSolution() const;
    void SetSolution();
    void ResetVoting();
    void SetChooseText(int index);
    void btnVote_Click(const engine::Ref<engine::SceneObject>& button);
    void PlayAnim(float score1, float score2, const std::string& UpOrDown);
    void PlayAnimOver();
    void ClickMsgboxSure();
    static void ClickMsgboxVideoBtn();
    void btnInfo_Click(const engine::Ref<engine::SceneObject>& button);
    void btnShare_Click(const engine::Ref<engine::SceneObject>& button);

    engine::Ref<engine::SceneObject> Waiting;
    engine::Ref<engine::SceneObject> Voting;
    engine::Ref<engine::SceneObject> _btnGo;
    engine::Ref<engine::SceneObject> _goLoading;
    engine::Ref<engine::SceneObject> _waitingVoteRoom;
    engine::Ref<engine::SceneObject> _roomPic;
    engine::Ref<engine::SceneObject> _roomPicLoading;
    engine::Ref<engine::Text> _roomName;
    engine::Ref<engine::Text> _roomType;
    engine::Ref<engine::Text> _roomPlace;
    engine::Ref<engine::Text> _roomDescribe;
    engine::Ref<engine::SceneObject> _roomBonus;
    engine::Ref<engine::Text> _chooseText;
    engine::Ref<engine::SceneObject> _votingAnimationObj;
    engine::Ref<engine::SceneObject> _guideTarget;

    std::shared_ptr<const Room> _voteRoom;
    std::vector<SolutionPair> _listArrRoomSolution;
    int _solutionIndex = 0;
    std::shared_ptr<RoomSolution> _roomSolution1;
    std::shared_ptr<RoomSolution> _roomSolution2;
    std::unique_ptr<ClassPlayerObj> _classPlayerObj1;
    std::unique_ptr<ClassPlayerObj> _classPlayerObj2;
    std::vector<std::shared_ptr<ResObject>> _listResObject;
    bool _useFakeData = false;
    std::shared_ptr<VotingAnimation> votingAnimation;

protected:
    void OnFixedFrame(float fixedDt) override;
    void OnDestroy() override;

private:
    // The vote room's answer: the batch, the room and how far the batch has got.
    void OnVoteRoom(const std::shared_ptr<VoteRoomData>& voteRoom, const CachedVoteData::Pairs& pairs);
    // The design the card button of that name shows; none for another name.
    std::shared_ptr<RoomSolution> SolutionOf(const engine::Ref<engine::SceneObject>& button) const;
    int PairCount() const { return static_cast<int>(_listArrRoomSolution.size()); }
    std::string AlreadyRateText() const;
    void LowerForNotch(const engine::Ref<engine::SceneObject>& panel) const;
    void SizeGuideTarget();
    void SendVote(const RoomSolution& chosen, const RoomSolution& other);
    void OnVoteAnswered(bool success);
    // The batch's end once every vote reply is in: the failure box, the full-energy box or the reward.
    void FinishBatch();
    // Pairs without both designs from the current one on cannot be voted: each is passed over without a
    // vote and counts as a failed vote. True when any was passed over.
    bool PassOverPairsWithoutDesigns();
    void ShowReward();
    static engine::Routine PlayReduceAnim(engine::Ref<UIVoteController> self);

    // Vote replies still out in this batch, and whether one of its votes failed.
    int _votesOut = 0;
    bool _voteFailed = false;
    // The batch is over and waits for the vote replies still out.
    bool _batchEndWaiting = false;
    // A finished batch was passed over in this opening (the next one is shown, not passed over again).
    bool _finishedBatchSkipped = false;
    // Held through the hearts, the next pair's scale-in and the wait for the last vote replies.
    InputLock _inputLock;
};

ENGINE_REGISTER_COMPONENT(UIVoteController, "UIVoteController")
