#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/RoomManager.h"
#include "play_route_fixture.h"
#include "route_end_checks.h"
#include "ui/GuideSyetem.h"


namespace {

// The live room and the vote batch, reached from the second tutorial room's commit with the rest of the
// tutorial finished through the guide system (its later steps are played by the whole route).
class LiveRoomPlayTest : public PlayRouteFixture {
protected:
    void FinishTheTutorialToTheRoomList() {
        ASSERT_NO_FATAL_FAILURE(StartUpAndPlay());
        ASSERT_NO_FATAL_FAILURE(PlayTheTutorialRoomToTheRoomList());
        ASSERT_NO_FATAL_FAILURE(PlayTheSecondTutorialRoomToTheRoomList());
        GuideSyetem& guides = *GuideSyetem::Instance;
        for (const TableGuide& row : guides._listTableGuide) {
            if (row.StepId <= kLastTutorialStep) guides.SetGuideFinish(row.id);
        }
        guides.Guide_Click();
        ASSERT_NO_FATAL_FAILURE(CloseThePopups());
    }

    // The profile guide's step, the last before the voting tutorial.
    static constexpr int kLastTutorialStep = 5;
};

TEST_F(LiveRoomPlayTest, LiveRoom12IsSavedLeftEnteredAgainBoughtInCommittedAndVotedOn) {
    ASSERT_NO_FATAL_FAILURE(FinishTheTutorialToTheRoomList());

    const size_t liveRoomStart = GameRequests().size();
    ASSERT_NO_FATAL_FAILURE(PlayTheLiveRoomThroughItsCommit());
    ExpectTheLiveRoomCommitted(liveRoomStart);
    ExpectTheRoomListAfterTheLiveRoom();

    const size_t votingStart = GameRequests().size();
    ASSERT_NO_FATAL_FAILURE(VoteOnTheBatch());
    ExpectTheBatchVoted(votingStart);
    ExpectTheVotingTabAfterTheBatch();

    RouteEndChecks checks(player_, Server());
    checks.ExpectNothingBlocksThePlayer();
    checks.ExpectTheTopBarShowsTheBag();
    ExpectNoErrorOutsideTheAllowList();
}

}  // namespace
