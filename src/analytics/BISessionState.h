#pragma once

#include <cstdint>
#include <optional>

#include "analytics/schema/bi.pb.h"
#include "platform/json/MemberTable.h"

namespace MirelSDK {

// The play-session clock (BIManager::SessionState): the start of the current play session and the last
// tick that found it going on, both in ms since 1970-01-01 UTC on the device's clock, kept across
// restarts under "session_state" as {"sessionStartTime":…,"lastTickTime":…}. Main thread only.
class BISessionState {
public:
    uint64_t sessionStartTime = 0;
    uint64_t lastTickTime = 0;

    // Fills the fields from the stored JSON when the key exists. A stored text that is not a valid state
    // is discarded with one log line; the fields keep their values.
    void Load();
    void Save() const;
    // One tick at the device's clock: continues the play session, or ends it and starts a new one; gives
    // the ended play session for the caller to report.
    std::optional<BiEventCommon::SessionEvent> Tick();
    // Load, then Tick.
    std::optional<BiEventCommon::SessionEvent> Init();

    static const engine::json::MemberTable<BISessionState>& Members();
};

}  // namespace MirelSDK
