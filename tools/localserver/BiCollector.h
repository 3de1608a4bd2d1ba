#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ServerHandler.h"
#include "analytics/schema/bi.pb.h"

namespace localserver {

// Analytics batches received on "/bi" (CSendEvents), each event decoded down to its payload message and,
// while recording is on, kept for tests. A batch whose events all carry one of the two payload types
// ("BiEventHome", "BiEventCommon") is accepted with the empty SSendEvents; any other is refused with
// PARAMETER_ERROR (2). Thread-safe.
class BiCollector {
public:
    // One event as it arrived.
    struct Event {
        std::optional<BiEvent::Common> common;  // none when the event came without a header
        std::string payloadType;
        MessagePtr payload;  // the decoded payload; null when its type is unknown or it does not parse
    };
    struct Batch {
        uint64_t sentAt = 0;
        std::vector<Event> events;
    };

    // The records live in memory only; the server's database is not used.

    // Adds this service's handlers to the server's table.
    void AddHandlers(HandlerTable& handlers);

    void SetRecording(bool on);
    std::vector<Batch> Batches() const;
    // The events of every batch, in arrival order.
    std::vector<Event> Events() const;
    void Clear();

private:
    HandlerOutcome Collect(const HandlerCall& call);
    static Event Decode(const BiEvent& event);

    mutable std::mutex _mutex;
    bool _recording = false;
    std::vector<Batch> _batches;
};

}  // namespace localserver
