#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "ServerHandler.h"
#include "platform/error_code.pb.h"

// What the game services' handlers share: the caller's player and the two answers.
namespace localserver {

// The player of a request needing login (the server has checked its token).
inline int64_t PlayerOf(const HandlerCall& call) {
    return call.player.value_or(0);
}

template <class Reply>
HandlerOutcome Ok(std::shared_ptr<Reply> reply) {
    return {0, "ok", std::move(reply)};
}

inline HandlerOutcome Refused(const char* why) {
    return {ErrorCode::PARAMETER_ERROR, why, nullptr};
}

inline HandlerOutcome RefusedWith(int errnoCode, const char* why) {
    return {errnoCode, why, nullptr};
}

// Serves a request type by a member function of the service.
template <class Service>
void AddHandler(HandlerTable& handlers, const char* type, Service* service,
                HandlerOutcome (Service::*handler)(const HandlerCall&)) {
    handlers.emplace(type, [service, handler](const HandlerCall& call) { return (service->*handler)(call); });
}

}  // namespace localserver
