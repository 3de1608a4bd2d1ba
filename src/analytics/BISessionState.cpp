/*
 * Decides when a play session goes on and when it ends, and keeps its two times in the stored
 * settings. Init restores them and runs the first Tick; every Tick then moves the last tick
 * forward or starts a new session, and saves either way. An ended session is only returned, so the
 * caller has to report it.
 */
#include "analytics/BISessionState.h"

#include "analytics/BIManager.h"
#include "framework/device/DeviceHelper.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"

namespace MirelSDK {

const engine::json::MemberTable<BISessionState>& BISessionState::Members() {
    static const engine::json::MemberTable<BISessionState> table{
        {"sessionStartTime", &BISessionState::sessionStartTime},
        {"lastTickTime", &BISessionState::lastTickTime}};
    return table;
}

void BISessionState::Load() {
    if (!engine::Prefs::HasKey(BIManager::SESSION_STATE_KEY)) return;
    const std::string stored = engine::Prefs::GetString(BIManager::SESSION_STATE_KEY);
    // Parsing fills a copy, so a text that fails halfway cannot leave one field new and the other
    // old.
    BISessionState loaded = *this;
    try {
        Members().ReadText(stored, loaded);
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("BIManager: stored session state discarded: ") + error.what());
        return;
    }
    *this = loaded;
}

void BISessionState::Save() const {
    engine::Prefs::SetString(BIManager::SESSION_STATE_KEY, Members().WriteText(*this));
}

std::optional<BiEventCommon::SessionEvent> BISessionState::Tick() {
    const uint64_t now = DeviceHelper::CurrentTimeMillis();
    std::optional<BiEventCommon::SessionEvent> ended;
    // The gap may be up to 1800000 ms (30 minutes) inclusive; 1800001 ends the session. The
    // differences are unsigned, so a clock set back behind the last tick wraps to a huge gap and
    // also ends it. The length is measured to the last tick, not to now.
    if (now - lastTickTime <= static_cast<uint64_t>(BIManager::SESSION_INTERVAL) &&
        lastTickTime - sessionStartTime <= static_cast<uint64_t>(BIManager::MAX_SESSION_LENGTH)) {
        lastTickTime = now;
    } else {
        // With nothing stored yet (both 0) there is no ended play session to report.
        if (lastTickTime != 0) {
            ended.emplace();
            ended->set_session_start_time(sessionStartTime);
            // The end is the last tick that found the session going on, so the idle gap is not
            // counted as play.
            ended->set_session_end_time(lastTickTime);
        }
        sessionStartTime = now;
        lastTickTime = now;
    }
    Save();
    return ended;
}

std::optional<BiEventCommon::SessionEvent> BISessionState::Init() {
    Load();
    return Tick();
}

}  // namespace MirelSDK
