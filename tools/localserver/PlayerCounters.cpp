/*
 * Keeps one integer per player and name in a SQLite table; the constructor prepares two
 * statements, which Get and Set run again with new values.
 */
#include "PlayerCounters.h"

#include <variant>

#include "platform/prefs/SqliteStatement.h"

namespace localserver {

PlayerCounters::PlayerCounters(LocalServerState& state) {
    // The table must exist before the statements below are prepared, because SQLite resolves table
    // names while preparing.
    state
        .Prepare(
            "CREATE TABLE IF NOT EXISTS player_counters(player_id INTEGER NOT NULL, name TEXT NOT NULL, "
            "value INTEGER NOT NULL, PRIMARY KEY(player_id, name))")
        ->Execute({});
    _find = state.Prepare("SELECT value FROM player_counters WHERE player_id = ?1 AND name = ?2");
    // The primary key makes a second write of the same pair replace its row.
    _put = state.Prepare("INSERT OR REPLACE INTO player_counters(player_id, name, value) VALUES(?1, ?2, ?3)");
}

PlayerCounters::~PlayerCounters() = default;

int64_t PlayerCounters::Get(int64_t playerId, const std::string& name, int64_t fallback) {
    const auto stored = _find->QueryValue({playerId, std::string_view(name)});
    return stored ? std::get<int64_t>(*stored) : fallback;
}

void PlayerCounters::Set(int64_t playerId, const std::string& name, int64_t value) {
    _put->Execute({playerId, std::string_view(name), value});
}

}  // namespace localserver
