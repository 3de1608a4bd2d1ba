#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "LocalServerState.h"
#include "ServerHandler.h"
#include "platform/profile.pb.h"

namespace engine {
class SqliteStatement;
}

namespace localserver {

// The players' save copies ("/api/profile"): one copy per player. A get or update naming another version
// than the stored one, or an update whose copy has a lower version than the stored one (a version never
// goes back), is answered PROFILE_VERSION_CONFLICTION_ERROR (50) with the stored copy; without a copy,
// PROFILE_NOT_EXISTS_ERROR (49). The public setters are thread-safe.
class ProfileService {
public:
    explicit ProfileService(LocalServerState& state);
    ~ProfileService();

    // Adds this service's handlers to the server's table.
    void AddHandlers(HandlerTable& handlers);

    // While set, every get and update is answered 50 with the stored copy marked force, which the client
    // takes at once.
    void SetForce(bool force);
    // The stored copy of a player.
    std::optional<Profile> Find(int64_t playerId);
    // Stores `profile` as the player's copy, replacing any.
    void Put(int64_t playerId, const Profile& profile);

private:
    // The server has checked the token: call.player is set.
    HandlerOutcome Get(const HandlerCall& call);
    HandlerOutcome Create(const HandlerCall& call);
    HandlerOutcome Update(const HandlerCall& call);
    // The 50 reply with the stored copy when the request names another version, its copy's version
    // `newVersion` would take the stored one back, or force is set.
    template <class Reply>
    std::optional<HandlerOutcome> Conflict(const Profile& stored, uint64_t oldVersion, uint64_t newVersion) const;

    std::mutex _mutex;
    std::atomic<bool> _force{false};
    std::unique_ptr<engine::SqliteStatement> _find;
    std::unique_ptr<engine::SqliteStatement> _put;
};

}  // namespace localserver
