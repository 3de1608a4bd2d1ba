#pragma once

#include "BagService.h"
#include "RoomService.h"
#include "ServerHandler.h"

namespace localserver {

// The server's debug commands ("/api/home/debug": 104 sets the player's experience to its value, 106 ends
// the voting of the player's rooms), the shop sale and the resource activities, all fixed.
class DebugService {
public:
    static constexpr uint32_t kSetExperience = 104;
    static constexpr uint32_t kEndVoting = 106;

    DebugService(BagService& bags, RoomService& rooms);

    void AddHandlers(HandlerTable& handlers);

private:
    HandlerOutcome Debug(const HandlerCall& call);

    BagService& _bags;
    RoomService& _rooms;
};

}  // namespace localserver
