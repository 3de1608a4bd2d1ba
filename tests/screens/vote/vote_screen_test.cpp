/*
 * Plays batches of votes through the voting tab and checks the cards, the votes the server
 * received, the events queued and the way a batch ends. A batch runs from the room page through Go
 * and one tap per pair to the last reply, after which a reward panel, a full-energy box or a
 * failure box opens; confirming it asks for the next vote room. Energy and scripted replies must
 * be set before the vote they are to shape, and request counts read before the tap that should
 * raise them. The parameterised tests at the end log out while a step of the batch holds input
 * off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "VoteScreenFixture.h"
#include "platform/ui/RectTransform.h"
#include "screens/vote/UIVoteRulesController.h"
#include "support/ScriptedPlayer.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/lobby/UIPublicRewardPanelController.h"

namespace {

using testsupport::ScriptedPlayer;

// The energy cap of the new-player table: a batch brings no energy to a player at it.
constexpr uint32_t kMaxEnergy = 30;

using P = SolutionPlace;

class VoteScreenTest : public VoteScreenFixture {
protected:
    // Runs before each test body, so a body finds the server, the lobby bars and an empty vote
    // cache ready and may change only what the tab has yet to ask for.
    VoteScreenTest() { Start(); }

    // Empty while no reward panel is open, which lets tests poll it in PlayUntil and also use it
    // to show that none came.
    static engine::Ref<UIPublicRewardPanelController> Panel() {
        return Manager().GetOpenedWindow<UIPublicRewardPanelController>();
    }
    static engine::Ref<UIMsgBoxController> Box() { return Manager().GetOpenedWindow<UIMsgBoxController>(); }
    // Dereferences the box, so callers first make sure that one is open, as the polling conditions
    // do with "Box() &&".
    static std::string BoxText(const std::string& path) { return TextAt(Box()->GetSceneObject(), path); }
    // One entry per vote the server recorded, in that order, with the chosen design first and the
    // rejected one second. Up on the first pair gives {vote-102-0, vote-102-1}; Down on the second
    // gives {vote-102-3, vote-102-2}.
    std::vector<std::pair<std::string, std::string>> Votes() {
        std::vector<std::pair<std::string, std::string>> votes;
        for (const CVote& vote : Received<CVote>()) {
            EXPECT_EQ(vote.room_id(), kVoteRoom);
            votes.emplace_back(vote.record_id(), vote.unselected_record_id());
        }
        return votes;
    }
    // Picks the batch reward out of the event queue by its reason. The cash a single vote brings
    // does not appear here: the list is still empty after the first vote of a batch.
    std::vector<BiEventHome::ItemChange> VoteRewardChanges() {
        std::vector<BiEventHome::ItemChange> changes;
        for (const BiEventHome& event : Queued()) {
            if (event.has_item_change() &&
                event.item_change().reason() == BiEventHome::ITEM_CHANGE_REASON_VOTE_REWARD)
                changes.push_back(event.item_change());
        }
        return changes;
    }
    // Opens the tab, goes and votes both pairs (Up, then Down); the batch end shows once the replies are in.
    engine::Ref<UIVoteController> VoteBatch() {
        const auto tab = OpenTab();
        // Go and Vote contain ASSERTs, which return only from those helpers. A failure inside them
        // is recorded, but the batch carries on from here.
        Go(tab);
        Vote(tab, P::Up);
        Vote(tab, P::Down);
        return tab;
    }
    // The local server's batch with the second design of one pair left out.
    void LeaveOutADesignOfPair(int pair) {
        // Works on a copy of the server's own reply, so the other pair stays as it was. Removing
        // the last record leaves the pair with its first design alone. Callers script this before
        // the tab is opened.
        auto reply = std::make_shared<SGetVoteRecord>(session.Server().Votes().Pairs(kVoteRoom));
        reply->mutable_room_records(pair)->mutable_records()->RemoveLast();
        session.Server().Script("CGetVoteRecord", {.reply = reply});
    }
    // Votes Up on the one whole pair; the batch ends in the failure box, with one vote sent for that pair.
    void ExpectTheBatchToFailAfterOneVote(const std::string& votedRecord) {
        // Well below the cap of 30, so that the full-energy box cannot be the way this batch ends.
        SetServerEnergy(10);
        const auto tab = OpenTab();
        Go(tab);
        // The pair on show must be the whole one. When pair 0 is the broken one, it has to be
        // passed over before the first tap.
        EXPECT_EQ(tab->_roomSolution1->RecordId(), votedRecord);
        Vote(tab, P::Up);
        ASSERT_TRUE(PlayUntil([&] {
            return Box() && BoxText("TxtContent") == Localised("&key.UI_POPUP_REWARDS_FAILED_Content");
        }));
        EXPECT_FALSE(Panel());
        // The broken pair sends nothing to the server, yet it counts as done in the text below:
        // one pair voted and one passed over make 2/2.
        ASSERT_EQ(Votes().size(), 1u);
        EXPECT_EQ(Votes()[0].first, votedRecord);
        EXPECT_EQ(tab->_chooseText->GetText(),
                  Localised("&key.UI_RATING_SHOW_RATINGSTATUS_AlreadyRate") + " 2/2");
        // Taken before the click, because the confirmation is what sends the next request.
        const size_t asked = Received<CGetVoteRoom>().size();
        Click(Box()->GetSceneObject(), "BtnSure");
        EXPECT_TRUE(NextRoomAsked(asked));
    }
    // The room's second request for the vote room, after a confirmation.
    bool NextRoomAsked(size_t before) {
        // Compares with an earlier count instead of a fixed number, since opening the tab has
        // already asked for a room at least once.
        return PlayUntil([&] { return Received<CGetVoteRoom>().size() > before; });
    }
};

TEST_F(VoteScreenTest, TheTemplatesHoldEveryPathTheScreensLookUp) {
    std::vector<std::string> paths{"Waiting/BtnGo",
                                   "Waiting/Loading",
                                   "Waiting/WaitingvoteRoom/RoomBaseMsg/RoomPic",
                                   "Waiting/WaitingvoteRoom/RoomBaseMsg/RoomName",
                                   "Waiting/WaitingvoteRoom/RoomBaseMsg/RoomType",
                                   "Waiting/WaitingvoteRoom/RoomBaseMsg/RoomPlace",
                                   "Waiting/WaitingvoteRoom/RoomBaseMsg/Loading",
                                   "Waiting/WaitingvoteRoom/RoomDescribe",
                                   "Waiting/WaitingvoteRoom/RoomBonus/Pic_Blue",
                                   "Waiting/WaitingvoteRoom/RoomBonus/Pic_Yellow",
                                   "Waiting/WaitingvoteRoom/RoomBonus/txt",
                                   "Waiting/WaitingvoteRoom/RoomBonus/TimerGroup"};
    // The phone and the tablet layout must hold the same children. Each root adds 10 card paths,
    // 12 animation paths and 2 of its own, so both add 48 to the 12 waiting paths above.
    for (const std::string root : {"Voting/", "VotingIPAD/"}) {
        for (const std::string card : {"Player1/", "Player2/"}) {
            for (const char* child : {"RoomImage", "Loading", "BtnInfo", "BtnShare", "BtnVote"})
                paths.push_back(root + card + child);
        }
        for (const std::string side : {"Player1Ani/", "Player2Ani/"}) {
            for (const char* child :
                 {"PlayerName", "ShowScore", "HeadImage/Head", "AnimStart/Heart0/HeartRed",
                  "AnimStart/Heart0/HeartRed_light3", "AnimStart/Heart4/HeartRed"})
                paths.push_back(root + "VotingAnimation/" + side + child);
        }
        paths.push_back(root + "ChooseText");
        paths.push_back(root + "GuideTarget");
    }
    ExpectTemplateHolds(UIVoteController::kWindowName, paths);
    ExpectTemplateHolds(UIVoteRulesController::kWindowName, {"BtnClose", "BtnGo"});
}

TEST_F(VoteScreenTest, ABatchShowsTheRoomVotesEachPairAndEndsWithTheRewardPanel) {
    // Below the cap of 30, so this batch earns its reward and ends in the panel.
    SetServerEnergy(10);
    // Opened by hand, because OpenTab returns only once the Go button shows and the busy state
    // before that would be missed.
    const auto tab =
        Manager()
            .OpenWindow(UIVoteController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal)
            .As<UIVoteController>();
    ASSERT_TRUE(tab);
    EXPECT_TRUE(Shown(tab->_goLoading)) << "busy until the vote room comes";
    EXPECT_FALSE(Shown(tab->_btnGo));
    EXPECT_FALSE(Shown(tab->Voting));
    EXPECT_EQ(Count(BiEventHome::GAME_EVENT_FUNNEL_ENTER_VOTE_GUIDE), 1);
    ASSERT_TRUE(PlayUntil([&] { return Shown(tab->_btnGo); }));
    // The expected texts come from the server's own content, so the test follows the room data
    // when that changes.
    const Room room = localserver::GameFixture::FindRoom(kVoteRoom).value();
    EXPECT_EQ(tab->_roomName->GetText(), room.room_name());
    EXPECT_EQ(tab->_roomDescribe->GetText(), room.room_des());
    EXPECT_FALSE(Shown(tab->_goLoading));

    // The guide covers the two cards together: as wide as one picture and twice as high. A picture
    // of 400 by 300 asks for a target of 400 by 600.
    const glm::vec2 picture = engine::RectTransform::Of(tab->_classPlayerObj1->_roomImage)->Size();
    EXPECT_EQ(engine::RectTransform::Of(tab->_guideTarget)->SizeDelta(), glm::vec2(picture.x, 2 * picture.y))
        << "the guide points at both cards";
    ASSERT_TRUE(engine::EventSystem::Click(tab->_btnGo));
    EXPECT_EQ(tab->_chooseText->GetText(),
              Localised("&key.UI_RATING_SHOW_RATINGSTATUS_AlreadyRate") + " 0/2");
    EXPECT_TRUE(Shown(tab->Voting));
    EXPECT_FALSE(Shown(tab->Waiting));
    EXPECT_EQ(Count(BiEventHome::GAME_EVENT_FUNNEL_ENTER_VOTE), 1);
    EXPECT_EQ(Count(BiEventHome::GAME_EVENT_FUNNEL_START_VOTE_RULE_GUIDE), 1);
    ASSERT_TRUE(PlayUntil([&] { return BothShown(*tab); }));

    // The picture votes as the heart button does; the next pair comes in scaled up from nothing.
    Vote(tab, P::Up, true);
    EXPECT_EQ(Votes(), (std::vector<std::pair<std::string, std::string>>{{"vote-102-0", "vote-102-1"}}));
    EXPECT_EQ(tab->_chooseText->GetText(),
              Localised("&key.UI_RATING_SHOW_RATINGSTATUS_AlreadyRate") + " 1/2");
    // Records are numbered through the room, two to a pair, so the second pair starts at 2.
    EXPECT_EQ(tab->_roomSolution1->RecordId(), "vote-102-2");
    EXPECT_EQ(tab->_classPlayerObj1->GetImageLocalScale(), glm::vec3(1, 1, 1));
    EXPECT_TRUE(VoteRewardChanges().empty());

    Vote(tab, P::Down);
    // The chosen design leads, so a vote for the lower card of the second pair puts 3 before 2.
    EXPECT_EQ(Votes(), (std::vector<std::pair<std::string, std::string>>{{"vote-102-0", "vote-102-1"},
                                                                         {"vote-102-3", "vote-102-2"}}));
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Panel()); }));
    EXPECT_TRUE(Shown(Panel()->BtnSure));
    EXPECT_FALSE(Shown(Panel()->BtnAds)) << "the recording offers allow no video";
    const auto changes = VoteRewardChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].amount(), 80);
    EXPECT_EQ(changes[0].item(), BiEventHome::ITEM_CASH);
    // current() is the balance before the reward. If the player ends with 1080 cash, the event
    // must say 1000 held and 80 gained.
    EXPECT_EQ(static_cast<int64_t>(changes[0].current()), game.User().Cash() - 80)
        << "the batch's reward came in the last vote's bag";
    EXPECT_EQ(Count(BiEventHome::GAME_EVENT_FUNNEL_FIRST_VOTE_COMPLETE), 1);

    const size_t asked = Received<CGetVoteRoom>().size();
    Click(Panel()->GetSceneObject(), "BtnSure");
    ASSERT_TRUE(NextRoomAsked(asked));
    EXPECT_EQ(Count(BiEventHome::GAME_EVENT_FUNNEL_FIRST_VOTE_COMPLETE_CONFIRM), 1);
    // Waits for a different room as well as the button, because the button alone might still
    // belong to the room just finished. The first test guards against a tab that holds no room at
    // that moment.
    ASSERT_TRUE(PlayUntil(
        [&] { return tab->_voteRoom && tab->_voteRoom->room_id() != kVoteRoom && Shown(tab->_btnGo); }));
    EXPECT_TRUE(Shown(tab->Waiting));
    EXPECT_EQ(tab->_solutionIndex, 0) << "the server moved the player on to a fresh room";
}

TEST_F(VoteScreenTest, WithFullEnergyTheBatchEndsInTheFullEnergyBox) {
    // Exactly at the cap, which is enough to lose the reward: the batch ends in the box, with no
    // reward change and no first-completion event.
    SetServerEnergy(kMaxEnergy);
    const auto tab = VoteBatch();
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Box()); }));
    EXPECT_FALSE(Panel());
    EXPECT_TRUE(VoteRewardChanges().empty());
    EXPECT_EQ(Count(BiEventHome::GAME_EVENT_FUNNEL_FIRST_VOTE_COMPLETE), 0);
    EXPECT_EQ(BoxText("TxtTitle"), Localised("&key.UI_RATING_REWARDPOPUP_Title"));
    EXPECT_EQ(BoxText("TxtContent"), Localised("&key.UI_RATING_REWARDFULLENERGY_Content"));
    const size_t asked = Received<CGetVoteRoom>().size();
    Click(Box()->GetSceneObject(), "BtnSure");
    EXPECT_TRUE(NextRoomAsked(asked));
}

TEST_F(VoteScreenTest, AFailedVoteShowsTheFailureBoxInPlaceOfTheReward) {
    SetServerEnergy(10);
    localserver::ReplyScript refused;
    refused.errnoCode = ErrorCode::UNKNOWN_ERROR;
    // The script stays in force until cleared, so it covers the first vote alone. The second
    // succeeds, which shows that a single failed vote is enough to withhold the batch's reward.
    session.Server().Script("CVote", refused);
    const auto tab = OpenTab();
    Go(tab);
    Vote(tab, P::Up);
    session.Server().ClearScript("CVote");
    Vote(tab, P::Down);
    ASSERT_TRUE(PlayUntil(
        [&] { return Box() && BoxText("TxtContent") == Localised("&key.UI_POPUP_REWARDS_FAILED_Content"); }));
    EXPECT_EQ(BoxText("TxtTitle"), Localised("&key.UI_POPUP_FAILED_Title"));
    EXPECT_FALSE(Panel());
    EXPECT_TRUE(VoteRewardChanges().empty());
    const size_t asked = Received<CGetVoteRoom>().size();
    Click(Box()->GetSceneObject(), "BtnSure");
    EXPECT_TRUE(NextRoomAsked(asked));
}

// The fault mended: a pair without both designs is passed over as a failed vote, so the batch still ends.
TEST_F(VoteScreenTest, AFirstPairWithoutBothDesignsIsPassedOverAsAFailedVote) {
    LeaveOutADesignOfPair(0);
    // Pair 0 would have shown vote-102-0 and vote-102-1, so the first whole pair begins with
    // vote-102-2.
    ExpectTheBatchToFailAfterOneVote("vote-102-2");
}

TEST_F(VoteScreenTest, ALastPairWithoutBothDesignsEndsTheBatchAsAFailedVote) {
    // Here the batch runs out on a pair that is never tapped, so its end has to come from passing
    // the pair over, with no further vote to set it off.
    LeaveOutADesignOfPair(1);
    ExpectTheBatchToFailAfterOneVote("vote-102-0");
}

TEST_F(VoteScreenTest, TheBatchEndWaitsForTheLastVoteReply) {
    SetServerEnergy(10);
    const auto tab = OpenTab();
    Go(tab);
    Vote(tab, P::Up);
    // Set after the first vote, so that only the last one is held back.
    session.DelayReplies("CVote", std::chrono::milliseconds(3000));
    const int64_t cashBefore = game.User().Cash();
    // Clicked directly, because Vote would wait for input to come back and that happens only after
    // the delayed reply.
    ASSERT_TRUE(engine::EventSystem::Click(tab->_classPlayerObj2->_btnVote));
    Frames(30, 0.1f);
    // Two votes have been tapped but one is recorded, so the second is still held and the checks
    // below see the tab waiting for it.
    ASSERT_EQ(Received<CVote>().size(), 1u) << "the last vote is still on its way";
    EXPECT_FALSE(Panel());
    EXPECT_FALSE(engine::EventSystem::InputEnabled()) << "nothing is touched meanwhile";
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Panel()); }));
    // Both gains must be in by the time the panel opens: the cash of the last vote itself and the
    // 80 for the batch.
    EXPECT_EQ(game.User().Cash(), cashBefore + localserver::VoteService::kVoteCash + 80)
        << "the panel came after the reply's bag";
    const auto changes = VoteRewardChanges();
    ASSERT_EQ(changes.size(), 1u);
    // The balance reported as held before already includes the last vote's cash; only the 80 is
    // taken off.
    EXPECT_EQ(static_cast<int64_t>(changes[0].current()), game.User().Cash() - 80);
    EXPECT_TRUE(engine::EventSystem::InputEnabled());
}

TEST_F(VoteScreenTest, ARewardAboveTheLastReplysBalanceReportsNothingHeldBefore) {
    SetServerEnergy(10);
    const auto tab = OpenTab();
    Go(tab);
    Vote(tab, P::Up);
    auto reply = std::make_shared<SVote>();
    reply->mutable_bag()->set_energy(10);
    // Less than the reward of 80: taking it off would give 5 - 80 = -75, and the event must report
    // 0 instead. The energy of 10 keeps the batch from ending in the full-energy box.
    reply->mutable_bag()->set_cash(5);
    session.Server().Script("CVote", {.reply = reply});
    Vote(tab, P::Down);
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Panel()); }));
    const auto changes = VoteRewardChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].current(), 0u);
}

TEST_F(VoteScreenTest, LeavingMidBatchResumesAtTheNextPairAndAnUnconfirmedEndIsPassedOver) {
    SetServerEnergy(kMaxEnergy);
    auto tab = OpenTab();
    Go(tab);
    Vote(tab, P::Up);
    // OpenTab closes the window and makes a new one, so the place in the batch must come from
    // state kept outside the window.
    tab = OpenTab();
    // Go is not used here, as the counter and the pair are checked before the pictures have
    // arrived.
    ASSERT_TRUE(engine::EventSystem::Click(tab->_btnGo));
    EXPECT_EQ(tab->_chooseText->GetText(),
              Localised("&key.UI_RATING_SHOW_RATINGSTATUS_AlreadyRate") + " 1/2");
    EXPECT_EQ(tab->_roomSolution1->RecordId(), "vote-102-2");
    ASSERT_TRUE(PlayUntil([&] { return BothShown(*tab); }));
    Vote(tab, P::Up);
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Box()); }));

    // Left before the confirmation: the next opening confirms the spent batch without its reward again.
    Manager().CloseWindow(UIMsgBoxController::kWindowName, true);
    const size_t asked = Received<CGetVoteRoom>().size();
    tab = OpenTab();
    EXPECT_GT(Received<CGetVoteRoom>().size(), asked);
    EXPECT_NE(tab->_voteRoom->room_id(), kVoteRoom);
    EXPECT_EQ(tab->_solutionIndex, 0);
    // Gives a late box or panel a few frames to appear before the test states that there is none.
    Frames(3);
    EXPECT_FALSE(Box());
    EXPECT_FALSE(Panel());
}

TEST_F(VoteScreenTest, ACardTapWhileTheOtherCardLoadsDoesNothing) {
    // Takes away the picture of the second design of the first pair, so the lower card can never
    // finish loading. Done before the tab opens, so that no download gets ahead of it.
    session.Server().Pictures().SetMissing(
        session.Server().Votes().Pairs(kVoteRoom).room_records(0).records(1).result_img_url(), true);
    const auto tab = OpenTab();
    ASSERT_TRUE(engine::EventSystem::Click(tab->_btnGo));
    // Waits for the upper card alone; Go would wait for both and fail.
    ASSERT_TRUE(PlayUntil([&] { return tab->_classPlayerObj1->PlayerPicIsShow; }));
    Frames(5);
    EXPECT_FALSE(tab->_classPlayerObj2->PlayerPicIsShow);
    EXPECT_TRUE(Shown(tab->_classPlayerObj2->_loading));
    ASSERT_TRUE(engine::EventSystem::Click(tab->_classPlayerObj1->_btnVote));
    Frames(5);
    EXPECT_TRUE(Received<CVote>().empty());
    EXPECT_EQ(tab->_solutionIndex, 0);
    // Input still on shows that the tap did not start the hearts either, as they lock it.
    EXPECT_TRUE(engine::EventSystem::InputEnabled());
}

TEST_F(VoteScreenTest, InfoShowsTheDesignAsAnotherPlayersAndShareHandsItsPictureOn) {
    const auto tab = OpenTab();
    Go(tab);
    ASSERT_TRUE(engine::EventSystem::Click(tab->_classPlayerObj2->_btnInfo));
    const auto show = Manager().GetOpenedWindow<UIHomeShowController>();
    ASSERT_TRUE(show && show->mIsOpen);
    EXPECT_FALSE(show->_isOwn);
    // The lower card of the first pair holds the room's second record, number 1.
    EXPECT_EQ(show->_recordId, "vote-102-1");
    EXPECT_FALSE(bottom->GetSceneObject()->ActiveSelf());
    const auto top = Manager().GetUIWindow<UILobbyTopController>(UILobbyTopController::kWindowName);
    ASSERT_TRUE(Shown(top->BtnBack));
    ASSERT_TRUE(engine::EventSystem::Click(top->BtnBack));
    // The home show window is gone only after a frame has run, so the checks on it and the bars
    // come after this.
    Frames(1);
    EXPECT_TRUE(bottom->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(Shown(top->BtnBack));
    EXPECT_FALSE(Manager().GetUIWindow<UIHomeShowController>(UIHomeShowController::kWindowName));

    ASSERT_TRUE(engine::EventSystem::Click(tab->_classPlayerObj1->_btnShare));
    // The share call is not expected at once after the click, so the test plays on until the
    // offers have recorded one.
    ASSERT_TRUE(PlayUntil([&] { return !offers->calls.empty(); }));
    EXPECT_EQ(offers->calls,
              std::vector<std::string>{"ShareImg " + Localised("&key.SystemShare_Social_Title") + " " +
                                       Localised("&key.SystemShare_Social_Content") + " " +
                                       Localised("&key.SystemShare_Social_Subject")});
    EXPECT_TRUE(offers->lastShared);
}

TEST_F(VoteScreenTest, TheRewardPanelOffersTheVideoWhenTheOffersAllowIt) {
    SetServerEnergy(10);
    // Set before the batch is played, so that the panel finds the video allowed when it opens.
    offers->canShowVideo = true;
    VoteBatch();
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Panel()); }));
    EXPECT_TRUE(Shown(Panel()->BtnAds));
    EXPECT_FALSE(Shown(Panel()->BtnSure));
    const size_t asked = Received<CGetVoteRoom>().size();
    Click(Panel()->GetSceneObject(), "BtnAds");
    ASSERT_TRUE(NextRoomAsked(asked)) << "the video button confirms the batch too";
    // A second wait, since the request for the room may go out before the video is asked for. The
    // callback must be there before the test can call it.
    ASSERT_TRUE(PlayUntil([&] { return offers->lastVideoFinished != nullptr; }));
    // No video plays here; calling the stored callback by hand stands for its end. Only after that
    // may the reward request appear as the third call.
    offers->lastVideoFinished();
    EXPECT_EQ(offers->calls, (std::vector<std::string>{"CanShowRewardVideo 6", "TryShowRewardedVideo 6",
                                                       "GetWatchVideoServerReward 6"}));
}

TEST_F(VoteScreenTest, TheRulesWindowClosesByEitherButton) {
    // The window closes on the first click, so it is opened again for each button, and the trace
    // names the button in a failure.
    for (const char* button : {"BtnClose", "BtnGo"}) {
        SCOPED_TRACE(button);
        const auto rules = Manager().OpenWindow(UIVoteRulesController::kWindowName, UIWindowType::PopupTip,
                                                UIWindowLayer::Tips);
        ASSERT_TRUE(rules && rules.As<UIVoteRulesController>());
        Click(rules->GetSceneObject(), button);
        Frames(1);
        EXPECT_FALSE(Manager().GetUIWindow<UIWindow>(UIVoteRulesController::kWindowName));
    }
}

// Declared ahead because LockedStep points to member functions of this class, while the class
// takes LockedStep as its parameter type.
class VoteLockTest;
using Tab = engine::Ref<UIVoteController>;

// A step of the batch that switches input off, reached from a tab that shows its first pair.
struct LockedStep {
    const char* name;
    void (VoteLockTest::*reach)(const Tab& tab);
};

// Runs one logout test for each step that holds input off. The steps are public members so that
// their addresses can be taken in the instantiation below, outside the class.
class VoteLockTest : public VoteScreenTest, public ::testing::WithParamInterface<LockedStep> {
public:
    // Returns with the hearts still running, unlike Vote, which plays on until input is back.
    void Hearts(const Tab& tab) { ASSERT_TRUE(ScriptedPlayer::TapNow(tab->_classPlayerObj1->_btnVote)); }
    void NextPairScalingIn(const Tab& tab) {
        Hearts(tab);
        // A scale below 1 means that the hearts are over and the next pair is growing into place,
        // which is the moment to stop at.
        ASSERT_TRUE(PlayUntil([&] { return tab->_classPlayerObj1->GetImageLocalScale().x < 1; }));
    }
    // The last reply is held far longer than the test runs (the session ends held replies at once).
    void LastReplyAwaited(const Tab& tab) {
        Vote(tab, P::Up);
        // Delayed only after the first vote is through, so that vote's reply is not held as well.
        session.DelayReplies("CVote", std::chrono::minutes(5));
        ASSERT_TRUE(ScriptedPlayer::TapNow(tab->_classPlayerObj2->_btnVote));
        // Waits until the hearts are done, so that the missing reply is what keeps input off and
        // this step differs from Hearts.
        ASSERT_TRUE(PlayUntil([&] { return HeartsOver(tab); }));
        Frames(1);
        ASSERT_EQ(Received<CVote>().size(), 1u) << "the last vote is still on its way";
    }
    // Both sides' hearts have ended and been put away, as the hearts' end callback finds them.
    static bool HeartsOver(const Tab& tab) {
        // No animation yet counts as not over, so PlayUntil keeps playing instead of stopping too
        // early.
        if (!tab->votingAnimation) return false;
        for (const int index : {0, 1}) {
            const VotingAnimation::Side& side = tab->votingAnimation->SideAt(index);
            if (side._step != 2) return false;
            for (const auto& heart : side.hearts) {
                // Empty entries are skipped; one heart still active on either side is enough to
                // say the hearts are not over.
                if (heart && heart->ActiveSelf()) return false;
            }
        }
        return true;
    }
};

TEST_P(VoteLockTest, ALogoutWhileTheStepHoldsInputOffLeavesTheLoginWindowTakingTaps) {
    const Tab tab = OpenTab();
    Go(tab);
    (this->*GetParam().reach)(tab);
    // The precondition of the test: had the step left input on, the tap on the login window would
    // succeed without showing that the logout released anything.
    ASSERT_FALSE(engine::EventSystem::InputEnabled());
    EXPECT_TRUE(LogOutAndTapPlay());
}

INSTANTIATE_TEST_SUITE_P(Steps, VoteLockTest,
                         ::testing::Values(LockedStep{"Hearts", &VoteLockTest::Hearts},
                                           LockedStep{"NextPairScalingIn", &VoteLockTest::NextPairScalingIn},
                                           LockedStep{"LastReplyAwaited", &VoteLockTest::LastReplyAwaited}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
