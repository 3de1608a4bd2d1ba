#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "LocalServerState.h"

namespace engine {
class SqliteStatement;
}

namespace localserver {

// Named whole numbers per player (rewards paid, advert counts, days), kept in the server's SQLite file.
// Not thread-safe: the server serialises calls.
class PlayerCounters {
public:
    explicit PlayerCounters(LocalServerState& state);
    ~PlayerCounters();

    // The stored value, or `fallback` when there is none.
    int64_t Get(int64_t playerId, const std::string& name, int64_t fallback = 0);
    void Set(int64_t playerId, const std::string& name, int64_t value);

private:
    std::unique_ptr<engine::SqliteStatement> _find;
    std::unique_ptr<engine::SqliteStatement> _put;
};

}  // namespace localserver
