/*
 * Runs one debug command for the calling player, picked by the request's id, by passing it on to
 * the bag or room service; it keeps no state of its own.
 */
#include "DebugService.h"

#include "home/home_api.pb.h"
#include "platform/error_code.pb.h"

namespace localserver {

DebugService::DebugService(BagService& bags, RoomService& rooms) : _bags(bags), _rooms(rooms) {}

void DebugService::AddHandlers(HandlerTable& handlers) {
    handlers.emplace("CDebug", [this](const HandlerCall& call) { return Debug(call); });
}

HandlerOutcome DebugService::Debug(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CDebug&>(call.message);
    const int64_t player = call.player.value_or(0);
    if (request.id() == kSetExperience) {
        // The whole bag is read, changed and stored back, so the other balances survive. The value
        // replaces the experience rather than adding to it.
        Bag bag = _bags.BagOf(player);
        bag.set_exp(request.value());
        _bags.SetBag(player, bag);
    } else if (request.id() == kEndVoting) {
        _rooms.EndVoting(player);
    } else {
        return {ErrorCode::PARAMETER_ERROR, "unknown debug command", nullptr};
    }
    return {0, "ok", std::make_shared<SDebug>()};
}

}  // namespace localserver
