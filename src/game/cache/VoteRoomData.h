#pragma once

#include <cstdint>
#include <memory>

#include "home/home_common.pb.h"

// The room to vote on, shared with the reply that carried it, and its vote count: the server's at first,
// then the voting screen's.
struct VoteRoomData {
    int32_t VoteCount = 0;
    std::shared_ptr<Room> VoteRoom;
};
