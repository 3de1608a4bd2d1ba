#pragma once

#include <google/protobuf/message.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace localserver {

using MessagePtr = std::shared_ptr<google::protobuf::Message>;

// One decoded request as a handler sees it.
struct HandlerCall {
    const google::protobuf::Message& message;
    std::optional<int64_t> player;  // the player of the request's live "x-token"; none without one
    uint64_t nowMs = 0;             // the server's clock, ms since 1970-01-01 UTC
};

// What a handler answers: an error number and text, and the reply message (an empty reply when null).
struct HandlerOutcome {
    int errnoCode = 0;
    std::string errmsg = "ok";
    MessagePtr reply;
};

using Handler = std::function<HandlerOutcome(const HandlerCall&)>;
// Handlers by request type name. The server calls them one at a time.
using HandlerTable = std::map<std::string, Handler, std::less<>>;

}  // namespace localserver
