#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/RoomManager.h"
#include "play_route_fixture.h"
#include "route_end_checks.h"
#include "ui/GuideSyetem.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using Window = testsupport::ScriptedPlayer::Window;

namespace {

// The lobby's popups a new player's first visits queue, each with the button that takes it away.
const std::vector<std::pair<std::string, std::string>> kLobbyPopups{
    {"ui/activity/piggybank/uiactivitypiggybankprefab/UIPiggyBankNotice", "UIPiggyBankNotice/ButtonGroup/ConfirmButton"},
    {"UIDailyAward", "MasterContent/ButtonGroup/BtnGet"},
    {"UILevelUp", "BtnGo"},
    {"UIPublicRewardPanel", "BtnSure"},
    {"UILimitedTimeDiscount", "TopGroup/CloseButton"},
    {"UIPromotionPackTimePanel", "UIPromotionPackTimePanel/ImageBg/TopGroup/BtnClose"}};

// The live room and the vote batch, reached from the tutorial room's commit with the rest of the tutorial
// finished through the guide system (its later steps are played by the whole route).
class LiveRoomPlayTest : public PlayRouteFixture {
protected:
    void FinishTheTutorialToTheRoomList() {
        ASSERT_NO_FATAL_FAILURE(StartUpAndPlay());
        ASSERT_NO_FATAL_FAILURE(PlayTheTutorialRoomToTheRoomList());
        ASSERT_TRUE(GuideTarget()) << "the guide over the first live cell";
        GuideSyetem& guides = *GuideSyetem::Instance;
        for (const TableGuide& row : guides._listTableGuide) {
            if (row.StepId <= kLastTutorialStep) guides.SetGuideFinish(row.id);
        }
        guides.Guide_Click();
        ASSERT_NO_FATAL_FAILURE(CloseTheLobbyPopups());
    }

    // Takes each queued popup away until none shows for a while.
    void CloseTheLobbyPopups() {
        for (size_t round = 0; round <= kLobbyPopups.size(); ++round) {
            engine::Ref<UIWindow> shown;
            std::string button;
            const auto popupShows = [&] {
                for (const auto& [name, path] : kLobbyPopups) {
                    if ((shown = OpenWindowOf<UIWindow>(name))) {
                        button = path;
                        return true;
                    }
                }
                return false;
            };
            if (!player_.PlayUntil(popupShows, kPopupWaitFrames)) return;
            ASSERT_TRUE(player_.Tap(IndexedPathOf(shown->GetSceneObject()) + "/" + button));
            ASSERT_TRUE(player_.PlayUntil([&] { return !shown || !shown->mIsOpen; })) << shown->mWindowName;
        }
        FAIL() << "popups keep coming\n" << player_.Report();
    }

    // The game requests from `first` on, without the room list's refreshes of the activities and the mail,
    // which each opening of the list sends.
    std::vector<std::string> StepRequestsFrom(size_t first) {
        const std::vector<std::string> game = GameRequests();
        std::vector<std::string> steps;
        for (size_t index = first; index < game.size(); ++index) {
            if (game[index] != "CGetResActivities" && game[index] != "CListMail") steps.push_back(game[index]);
        }
        return steps;
    }

    // The profile guide's step, the last before the voting tutorial.
    static constexpr int kLastTutorialStep = 5;
    static constexpr int kPopupWaitFrames = 300;
};

TEST_F(LiveRoomPlayTest, LiveRoom12IsSavedLeftEnteredAgainBoughtInCommittedAndVotedOn) {
    ASSERT_NO_FATAL_FAILURE(FinishTheTutorialToTheRoomList());

    const size_t liveRoomStart = GameRequests().size();
    ASSERT_NO_FATAL_FAILURE(PlayTheLiveRoomThroughItsCommit());
    ExpectTheLiveRoomCommitted();
    EXPECT_THAT(StepRequestsFrom(liveRoomStart), ElementsAre("CSaveRoom", "CBuyItem", "CCommitRoom", "CListRoom"));
    std::vector<Window> stack = testsupport::ScriptedPlayer::WindowStack();
    EXPECT_THAT(stack, Contains(Window{"UIChapterSelect", UIWindowLayer::Normal, true}));
    for (const Window& window : stack) EXPECT_NE(window.name, "UIInHomeBottom") << testsupport::ScriptedPlayer::Describe(stack);
    EXPECT_EQ(RoomManager::Instance->GetCurrentRoomId(), 0u);

    const size_t votingStart = GameRequests().size();
    const size_t voteRecords = Server().RequestsOf("CGetVoteRecord").size();
    ASSERT_NO_FATAL_FAILURE(VoteOnTheBatch());
    // The next vote room's pairs follow its arrival.
    ASSERT_TRUE(WaitForMoreThan(voteRecords, "CGetVoteRecord"));
    ExpectTheBatchVoted();
    // Two commits today are short of the ads' minimum progress: the batch's reward comes without a video.
    EXPECT_THAT(StepRequestsFrom(votingStart), ElementsAre("CVote", "CVote", "CGetVoteRoom", "CGetVoteRecord"));
    stack = testsupport::ScriptedPlayer::WindowStack();
    EXPECT_THAT(stack, Contains(Window{"UIVote", UIWindowLayer::Normal, true}));
    EXPECT_THAT(stack, Contains(Window{"UILobbyTop", UIWindowLayer::MainTopBar, true}));
    EXPECT_THAT(stack, Contains(Window{"UILobbyBottom", UIWindowLayer::MainBottomBar, true}));
    EXPECT_THAT(stack, ::testing::Not(Contains(::testing::Field(&Window::name, "UIPublicRewardPanel"))));

    RouteEndChecks checks(player_, Server());
    checks.ExpectNothingBlocksThePlayer();
    checks.ExpectTheTopBarShowsTheBag();
    ExpectNoErrorOutsideTheAllowList();
}

}  // namespace
