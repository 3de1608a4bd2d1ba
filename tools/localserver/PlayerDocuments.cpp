/*
 * Stores messages as serialised blobs keyed by player and kind. The header's Get fetches the bytes
 * through Find and parses them as its caller's type, so readers and writers of a kind must agree
 * on that type.
 */
#include "PlayerDocuments.h"

#include <variant>

#include "platform/prefs/SqliteStatement.h"

namespace localserver {

PlayerDocuments::PlayerDocuments(LocalServerState& state) {
    state
        .Prepare(
            "CREATE TABLE IF NOT EXISTS player_documents(player_id INTEGER NOT NULL, kind TEXT NOT NULL, "
            "document BLOB NOT NULL, PRIMARY KEY(player_id, kind))")
        ->Execute({});
    _find = state.Prepare("SELECT document FROM player_documents WHERE player_id = ?1 AND kind = ?2");
    _put = state.Prepare(
        "INSERT OR REPLACE INTO player_documents(player_id, kind, document) VALUES(?1, ?2, ?3)");
}

PlayerDocuments::~PlayerDocuments() = default;

std::optional<std::string> PlayerDocuments::Find(int64_t playerId, const std::string& kind) {
    const auto stored = _find->QueryValue({playerId, std::string_view(kind)});
    // No row differs from an empty blob: a message with all fields at default may serialise to
    // zero bytes and is still found.
    if (!stored) return std::nullopt;
    return std::get<std::string>(*stored);
}

void PlayerDocuments::Put(int64_t playerId, const std::string& kind,
                          const google::protobuf::Message& message) {
    const std::string bytes = message.SerializeAsString();
    _put->Execute({playerId, std::string_view(kind), std::string_view(bytes)});
}

}  // namespace localserver
