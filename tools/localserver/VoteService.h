#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "BagService.h"
#include "DesignPictures.h"
#include "PlayerCounters.h"
#include "PlayerDocuments.h"
#include "RoomService.h"
#include "ServerHandler.h"
#include "home/home_api.pb.h"

namespace localserver {

// Voting on other players' designs: the vote room (at first the fixture's first room after the tutorial
// room) with the player's count of votes in it, its pairs of seeded designs (two unless set) whose pictures
// the resource side serves, votes (both designs of one pair of the room; each adds kVoteCash) and the
// tutorial vote reward (kGuideRatingGems, credited once). The vote that completes the batch of the room's
// pairs adds the batch reward (kBatchRewardCash, mixconfig's RoomRatingReward) and moves the player on to
// the next room of the fixture, with no votes. The public members are thread-safe.
class VoteService {
public:
    static constexpr int kPairs = 2;
    static constexpr uint32_t kVoteCash = 10;
    static constexpr uint32_t kGuideRatingGems = 20;
    static constexpr uint32_t kBatchRewardCash = 80;

    VoteService(PlayerDocuments& documents, PlayerCounters& counters, BagService& bags, RoomService& rooms,
                DesignPictures& pictures);

    void AddHandlers(HandlerTable& handlers);

    // The seeded pairs of a room: record ids "vote-<room>-<n>", each picture "vote-<room>-<n>.jpg", scored
    // 2.5 (first of a pair) and 1.5 (second).
    SGetVoteRecord Pairs(uint32_t roomId);
    int32_t VoteCount(int64_t playerId);
    // The number of pairs every room gives (at least 1).
    void SetPairCount(int pairs);

private:
    HandlerOutcome VoteRoom(const HandlerCall& call);
    HandlerOutcome VoteRecords(const HandlerCall& call);
    HandlerOutcome Vote(const HandlerCall& call);
    HandlerOutcome GuideRatingReward(const HandlerCall& call);

    SGetVoteRoom _VoteRoomOf(int64_t playerId);
    // The vote room after `roomId` in the fixture's order (the tutorial room left out), wrapping round.
    static Room _NextVoteRoom(uint32_t roomId);

    PlayerDocuments& _documents;
    PlayerCounters& _counters;
    BagService& _bags;
    RoomService& _rooms;
    DesignPictures& _pictures;
    std::mutex _mutex;
    std::atomic<int> _pairs{kPairs};
};

}  // namespace localserver
