#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "BagService.h"
#include "DesignPictures.h"
#include "PlayerDocuments.h"
#include "ServerHandler.h"
#include "home/home_api.pb.h"

namespace localserver {

// Voting on other players' designs: the vote room (the fixture's first room after the tutorial room) with
// the player's count of votes in it, its five pairs of seeded designs whose pictures the resource side
// serves, votes (both designs of one pair of the room; each adds kVoteCash) and the tutorial vote reward
// (kGuideRatingGems, credited once). The public members are thread-safe.
class VoteService {
public:
    static constexpr int kPairs = 5;
    static constexpr uint32_t kVoteCash = 10;
    static constexpr uint32_t kGuideRatingGems = 20;

    VoteService(PlayerDocuments& documents, BagService& bags, DesignPictures& pictures);

    void AddHandlers(HandlerTable& handlers);

    // The seeded pairs of a room: record ids "vote-<room>-<n>", each picture "vote-<room>-<n>.jpg".
    SGetVoteRecord Pairs(uint32_t roomId);
    int32_t VoteCount(int64_t playerId);

private:
    HandlerOutcome VoteRoom(const HandlerCall& call);
    HandlerOutcome VoteRecords(const HandlerCall& call);
    HandlerOutcome Vote(const HandlerCall& call);
    HandlerOutcome GuideRatingReward(const HandlerCall& call);

    SGetVoteRoom _VoteRoomOf(int64_t playerId);

    PlayerDocuments& _documents;
    BagService& _bags;
    DesignPictures& _pictures;
    std::mutex _mutex;
};

}  // namespace localserver
