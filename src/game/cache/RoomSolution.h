#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/player/Goods.h"
#include "home/home_common.pb.h"

// One committed design over the server's RoomDetail, shared with its reply (the setters write into it),
// with its place in a vote pair and its items as goods of its own. Wrapping a design adds to the catalogue
// only the items it lacks, so the catalogue's prices and models stay the catalogue's.
class RoomSolution {
public:
    RoomSolution(std::shared_ptr<RoomDetail> roomDetail, int32_t placeId);

    const std::string& RecordId() const { return _roomDetail->record_id(); }
    int32_t RecordPlaceId() const { return _recordPlaceId; }
    const std::string& FaceBookId() const { return _roomDetail->facebook_id(); }
    const std::string& RoomName() const { return _roomDetail->room_name(); }
    const std::string& PlayerName() const { return _roomDetail->player_name(); }
    void PlayerName(const std::string& value) { _roomDetail->set_player_name(value); }
    const std::string& resultImgUrlSmail() const { return _roomDetail->small_result_img_url(); }
    const std::string& ResultImgUrl() const { return _roomDetail->result_img_url(); }
    void ResultImgUrl(const std::string& value) { _roomDetail->set_result_img_url(value); }
    float Score() const { return _roomDetail->score(); }
    void Score(float value) { _roomDetail->set_score(value); }
    uint32_t VoteTimes() const { return _roomDetail->vote_times(); }
    uint32_t ShowTimes() const { return _roomDetail->show_times(); }
    float VoteMax() const { return _roomDetail->votemax(); }
    uint32_t RoomId() const { return _roomDetail->room_id(); }
    uint64_t PlayerId() const { return _roomDetail->player_id(); }
    RoomStatus Status() const { return _roomDetail->status(); }

    const RoomDetail& Detail() const { return *_roomDetail; }
    // The design's items in the order of room_items.
    const std::vector<std::shared_ptr<Goods>>& Items() const { return _items; }

private:
    std::shared_ptr<RoomDetail> _roomDetail;
    int32_t _recordPlaceId = 0;
    std::vector<std::shared_ptr<Goods>> _items;
};
