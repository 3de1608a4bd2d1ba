/*
 * Seeds pairs of designs for a room and pays players for voting on them. The pairs are rebuilt
 * from the room id and the pair count on each request instead of being stored, so a vote is
 * checked against the same ids that the listing gave out. What is stored per player is the vote
 * room with its count, a batch number and a mark for each voted pair; a vote checks and updates
 * these and the bag under one lock. Completing a batch raises the batch number, which opens the
 * pairs of an earlier room to votes again when the rooms wrap round.
 */
#include "VoteService.h"

#include <algorithm>
#include <string>

#include "GameFixture.h"
#include "HandlerReplies.h"

namespace localserver {

namespace {

constexpr const char* kVotes = "votes";
constexpr const char* kGuideRating = "guide_rating";
constexpr uint64_t kFirstVotedPlayer = 9000;
constexpr int kItemsPerDesign = 3;
// The player's batches of votes done; a pair's vote is marked within the batch.
constexpr const char* kBatches = "vote_batches";

// Sorting the ids gives a pair one mark whichever design was chosen: in batch 0, vote-5-1 over
// vote-5-0 and the reverse both give "voted:0:vote-5-0|vote-5-1". Without it a player could vote
// on a pair once in each direction.
std::string VotedMark(int64_t batch, const std::string& chosen, const std::string& other) {
    const auto& [first, second] = std::minmax(chosen, other);
    return "voted:" + std::to_string(batch) + ":" + first + "|" + second;
}

// Whether the two records are the designs of one pair.
bool OnePair(const SGetVoteRecord& pairs, const std::string& chosen, const std::string& other) {
    const auto holds = [](const SGetVoteRecord::RecordPair& pair, const std::string& id) {
        return std::ranges::any_of(pair.records(), [&](const RoomDetail& d) { return d.record_id() == id; });
    };
    // The ids must differ, because one id given twice would be found in its pair both times and
    // pass as a vote.
    return chosen != other && std::ranges::any_of(pairs.room_records(), [&](const auto& pair) {
               return holds(pair, chosen) && holds(pair, other);
           });
}

}  // namespace

VoteService::VoteService(PlayerDocuments& documents, PlayerCounters& counters, BagService& bags, RoomService& rooms,
                         DesignPictures& pictures)
    : _documents(documents), _counters(counters), _bags(bags), _rooms(rooms), _pictures(pictures) {}

void VoteService::AddHandlers(HandlerTable& handlers) {
    const auto add = [&](const char* type, auto handler) { AddHandler(handlers, type, this, handler); };
    add("CGetVoteRoom", &VoteService::VoteRoom);
    add("CGetVoteRecord", &VoteService::VoteRecords);
    add("CVote", &VoteService::Vote);
    add("CGuideRatingReward", &VoteService::GuideRatingReward);
}

SGetVoteRecord VoteService::Pairs(uint32_t roomId) {
    SGetVoteRecord pairs;
    const std::vector<Item>& items = GameFixture::Items();
    // n counts designs, not pairs, and each even n opens a new pair: with two pairs, 0 and 1 fill
    // the first, 2 and 3 the second.
    for (int n = 0; n < 2 * _pairs; ++n) {
        if (n % 2 == 0) pairs.add_room_records();
        RoomDetail& design = *pairs.mutable_room_records()->rbegin()->add_records();
        const std::string name = "vote-" + std::to_string(roomId) + "-" + std::to_string(n);
        design.set_record_id(name);
        design.set_room_id(roomId);
        design.set_player_id(kFirstVotedPlayer + n);
        design.set_player_name("Player " + std::to_string(n));
        design.set_status(COMMITTED);
        design.set_score(n % 2 == 0 ? 2.5f : 1.5f);
        design.set_result_img_url(_pictures.AddressOf(name));
        design.set_small_result_img_url(_pictures.AddressOf(name + "-small"));
        // Design n takes three items in a row from index 3n, wrapping at the end: with 10 items,
        // design 3 gets 9, 0 and 1. The empty test also keeps the modulo from dividing by zero.
        for (int i = 0; i < kItemsPerDesign && !items.empty(); ++i)
            *design.add_room_items() = items[(n * kItemsPerDesign + i) % items.size()];
    }
    return pairs;
}

void VoteService::SetPairCount(int pairs) { _pairs = std::max(1, pairs); }

SGetVoteRoom VoteService::_VoteRoomOf(int64_t playerId) {
    if (auto stored = _documents.Get<SGetVoteRoom>(playerId, kVotes)) return *stored;
    // Nothing is written here; the starting room is worked out anew until the first vote stores
    // it. The tutorial room is absent from the list that _NextVoteRoom searches, so passing its id
    // yields the first room of that list.
    SGetVoteRoom voteRoom;
    *voteRoom.mutable_room() = _NextVoteRoom(GameFixture::kGuideRoomId);
    return voteRoom;
}

Room VoteService::_NextVoteRoom(uint32_t roomId) {
    std::vector<Room> rooms;
    for (const Room& room : GameFixture::Rooms()) {
        if (room.room_id() != GameFixture::kGuideRoomId) rooms.push_back(room);
    }
    const auto at = std::ranges::find_if(rooms, [&](const Room& room) { return room.room_id() == roomId; });
    // An id that is not in the list and the last room both lead to the front: with rooms 7, 8 and
    // 9, 7 gives 8, 9 gives 7 and 4 gives 7. The fixture must hold at least one room besides the
    // tutorial room, since front() needs an element.
    return at == rooms.end() || at + 1 == rooms.end() ? rooms.front() : *(at + 1);
}

int32_t VoteService::VoteCount(int64_t playerId) {
    std::lock_guard lock(_mutex);
    return _VoteRoomOf(playerId).vote_count();
}

HandlerOutcome VoteService::VoteRoom(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    return Ok(std::make_shared<SGetVoteRoom>(_VoteRoomOf(PlayerOf(call))));
}

HandlerOutcome VoteService::VoteRecords(const HandlerCall& call) {
    const uint32_t roomId = dynamic_cast<const CGetVoteRecord&>(call.message).room_id();
    if (!GameFixture::FindRoom(roomId)) return Refused("no such room");
    auto reply = std::make_shared<SGetVoteRecord>(Pairs(roomId));
    for (const auto& pair : reply->room_records()) {
        for (const RoomDetail& design : pair.records()) _rooms.MarkShown(PlayerOf(call), design.record_id());
    }
    return Ok(reply);
}

HandlerOutcome VoteService::Vote(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CVote&>(call.message);
    if (!OnePair(Pairs(request.room_id()), request.record_id(), request.unselected_record_id()))
        return Refused("not two designs of one pair of the room");
    std::lock_guard lock(_mutex);
    SGetVoteRoom voteRoom = _VoteRoomOf(PlayerOf(call));
    if (request.room_id() != voteRoom.room().room_id()) return Refused("not the player's vote room");
    // The batch number is part of the mark, so marks of finished batches need no removal: they
    // simply stop matching once the number rises.
    const int64_t batch = _counters.Get(PlayerOf(call), kBatches);
    const std::string voted = VotedMark(batch, request.record_id(), request.unselected_record_id());
    if (_counters.Get(PlayerOf(call), voted)) return Refused("the pair is voted");
    _counters.Set(PlayerOf(call), voted, 1);
    voteRoom.set_vote_count(voteRoom.vote_count() + 1);
    // The comparison is >= because SetPairCount may lower the bound in mid-batch: with a count of
    // 3 and the bound now 2, the next accepted vote makes 4 and still completes the batch.
    const bool batchDone = voteRoom.vote_count() >= _pairs;
    if (batchDone) {
        *voteRoom.mutable_room() = _NextVoteRoom(request.room_id());
        voteRoom.set_vote_count(0);
        _counters.Set(PlayerOf(call), kBatches, batch + 1);
    }
    _documents.Put(PlayerOf(call), kVotes, voteRoom);
    Bag bag = _bags.BagOf(PlayerOf(call));
    // An ordinary vote earns 10, the one that completes the batch 10 + 80 = 90.
    BagService::Earn(bag, GameFixture::kCashId, kVoteCash + (batchDone ? kBatchRewardCash : 0));
    _bags.SetBag(PlayerOf(call), bag);
    auto reply = std::make_shared<SVote>();
    *reply->mutable_bag() = bag;
    return Ok(reply);
}

HandlerOutcome VoteService::GuideRatingReward(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SGuideRatingReward>();
    // The stored reply doubles as the mark that the reward was given. A later call finds it,
    // grants nothing and answers with no rewards and the current bag. The lock keeps two
    // simultaneous calls from both finding it absent.
    if (!_documents.Get<SGuideRatingReward>(PlayerOf(call), kGuideRating)) {
        Reward& reward = *reply->add_rewards();
        reward.set_reward_type(CUR);
        reward.set_reward_id(1003);
        reward.set_reward_num(kGuideRatingGems);
        _bags.Grant(PlayerOf(call), reply->rewards());
        // Stored before the bag is filled in, so the document holds the rewards only.
        _documents.Put(PlayerOf(call), kGuideRating, *reply);
    }
    *reply->mutable_bag() = _bags.BagOf(PlayerOf(call));
    return Ok(reply);
}

}  // namespace localserver
