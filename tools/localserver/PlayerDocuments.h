#pragma once

#include <google/protobuf/message.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "LocalServerState.h"

namespace engine {
class SqliteStatement;
}

namespace localserver {

// One protocol message per player and kind ("bag", "live", ...), kept serialised in the server's SQLite
// file. Not thread-safe: the server serialises calls.
class PlayerDocuments {
public:
    explicit PlayerDocuments(LocalServerState& state);
    ~PlayerDocuments();

    // The stored message, or nullopt when there is none (or it does not parse).
    template <class M>
    std::optional<M> Get(int64_t playerId, const std::string& kind) {
        const std::optional<std::string> bytes = Find(playerId, kind);
        M message;
        if (!bytes || !message.ParseFromString(*bytes)) return std::nullopt;
        return message;
    }
    void Put(int64_t playerId, const std::string& kind, const google::protobuf::Message& message);

private:
    std::optional<std::string> Find(int64_t playerId, const std::string& kind);

    std::unique_ptr<engine::SqliteStatement> _find;
    std::unique_ptr<engine::SqliteStatement> _put;
};

}  // namespace localserver
