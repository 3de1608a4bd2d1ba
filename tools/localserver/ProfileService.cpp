/*
 * Answers requests to get, create and update one save copy per player, and lets other code read,
 * replace or force that copy. The handlers read through Find and write through Put, each of which
 * holds the mutex around its own statement. Get and Update also pass through Conflict, which
 * decides whether the stored copy goes back in place of the normal answer.
 */
#include "ProfileService.h"

#include <string>

#include "platform/error_code.pb.h"
#include "platform/prefs/SqliteStatement.h"

namespace localserver {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS profiles(player_id INTEGER PRIMARY KEY, copy BLOB NOT NULL)";

}  // namespace

ProfileService::ProfileService(LocalServerState& state) {
    state.Prepare(kSchema)->Execute({});
    _find = state.Prepare("SELECT copy FROM profiles WHERE player_id = ?1");
    _put = state.Prepare("INSERT OR REPLACE INTO profiles(player_id, copy) VALUES(?1, ?2)");
}

ProfileService::~ProfileService() = default;

void ProfileService::AddHandlers(HandlerTable& handlers) {
    // The handlers capture this, so the service must outlive the table that holds them.
    handlers.emplace("CGetProfile", [this](const HandlerCall& call) { return Get(call); });
    handlers.emplace("CCreateProfile", [this](const HandlerCall& call) { return Create(call); });
    handlers.emplace("CUpdateProfile", [this](const HandlerCall& call) { return Update(call); });
}

void ProfileService::SetForce(bool force) {
    _force = force;
}

std::optional<Profile> ProfileService::Find(int64_t playerId) {
    std::lock_guard lock(_mutex);
    const auto stored = _find->QueryValue({playerId});
    if (!stored) return std::nullopt;
    Profile copy;
    // A copy that does not parse counts as none: a get then answers that the profile does not
    // exist, and a create may replace the row.
    if (!copy.ParseFromString(std::get<std::string>(*stored))) return std::nullopt;
    return copy;
}

void ProfileService::Put(int64_t playerId, const Profile& profile) {
    const std::string bytes = profile.SerializeAsString();
    std::lock_guard lock(_mutex);
    _put->Execute({playerId, std::string_view(bytes)});
}

template <class Reply>
std::optional<HandlerOutcome> ProfileService::Conflict(const Profile& stored, uint64_t oldVersion,
                                                       uint64_t newVersion) const {
    // Read once, so the decision and the mark on the reply agree even when SetForce runs in
    // between.
    const bool force = _force;
    // With version 7 stored, an old version of 7 and a new one of 7 or 8 pass; an old version of
    // 6, or a new one of 6, is a conflict.
    if (stored.version() == oldVersion && newVersion >= stored.version() && !force) return std::nullopt;
    auto reply = std::make_shared<Reply>();
    *reply->mutable_profile() = stored;
    // The mark goes on the reply's copy; the stored row stays unmarked.
    if (force) reply->mutable_profile()->set_force(true);
    return HandlerOutcome{ErrorCode::PROFILE_VERSION_CONFLICTION_ERROR, "profile version confliction", reply};
}

HandlerOutcome ProfileService::Get(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CGetProfile&>(call.message);
    const int64_t player = *call.player;
    const auto stored = Find(player);
    if (!stored) return {ErrorCode::PROFILE_NOT_EXISTS_ERROR, "profile not exists", nullptr};
    // A get brings no copy of its own, so the stored version stands in as the new one and the test
    // against going back cannot fail.
    if (auto conflict = Conflict<SGetProfile>(*stored, request.old_version(), stored->version())) return *conflict;
    auto reply = std::make_shared<SGetProfile>();
    *reply->mutable_profile() = *stored;
    return {0, "ok", reply};
}

HandlerOutcome ProfileService::Create(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CCreateProfile&>(call.message);
    const int64_t player = *call.player;
    if (Find(player)) return {ErrorCode::PROFILE_EXISTS_ERROR, "profile exists", nullptr};
    Put(player, request.profile());
    return {0, "ok", std::make_shared<SCreateProfile>()};
}

HandlerOutcome ProfileService::Update(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CUpdateProfile&>(call.message);
    const int64_t player = *call.player;
    const auto stored = Find(player);
    if (!stored) return {ErrorCode::PROFILE_NOT_EXISTS_ERROR, "profile not exists", nullptr};
    if (auto conflict = Conflict<SUpdateProfile>(*stored, request.old_version(), request.profile().version())) return *conflict;
    Put(player, request.profile());
    auto reply = std::make_shared<SUpdateProfile>();
    *reply->mutable_profile() = request.profile();
    return {0, "ok", reply};
}

}  // namespace localserver
