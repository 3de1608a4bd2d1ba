/*
 * Checks each analytics batch, decodes its events and keeps them in memory while recording is on.
 * Request handling, the recording switch and the readers share one mutex, and the readers hand out
 * copies of the stored records, so a later clear leaves a caller's result intact.
 */
#include "BiCollector.h"

#include <algorithm>
#include <string_view>

#include "platform/error_code.pb.h"
#include "protocol/MessageRegistry.h"

namespace localserver {

namespace {

bool IsKnownPayloadType(std::string_view type) {
    return type == "BiEventHome" || type == "BiEventCommon";
}

}  // namespace

void BiCollector::AddHandlers(HandlerTable& handlers) {
    handlers.emplace("CSendEvents", [this](const HandlerCall& call) { return Collect(call); });
}

HandlerOutcome BiCollector::Collect(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CSendEvents&>(call.message);
    // Checked before the recording flag, so a bad type is refused even with recording off, and one
    // bad event refuses the whole batch. A batch with no events passes.
    if (!std::ranges::all_of(request.bi_events(),
                             [](const BiEvent& event) { return IsKnownPayloadType(event.payload_type()); }))
        return {ErrorCode::PARAMETER_ERROR, "unknown payload type", nullptr};
    std::lock_guard lock(_mutex);
    if (!_recording) return {};
    Batch batch{request.sent_at(), {}};
    for (const BiEvent& event : request.bi_events()) batch.events.push_back(Decode(event));
    _batches.push_back(std::move(batch));
    return {};
}

BiCollector::Event BiCollector::Decode(const BiEvent& event) {
    Event decoded;
    if (event.has_common()) decoded.common = event.common();
    decoded.payloadType = event.payload_type();
    MessagePtr payload(MessageRegistry::Create(event.payload_type()));
    // The payload is moved in only after a full parse, so a failed one leaves it null while the
    // type name and header are still recorded.
    if (payload && payload->ParseFromString(event.payload())) decoded.payload = std::move(payload);
    return decoded;
}

void BiCollector::SetRecording(bool on) {
    std::lock_guard lock(_mutex);
    _recording = on;
}

std::vector<BiCollector::Batch> BiCollector::Batches() const {
    std::lock_guard lock(_mutex);
    return _batches;
}

std::vector<BiCollector::Event> BiCollector::Events() const {
    std::lock_guard lock(_mutex);
    std::vector<Event> events;
    for (const Batch& batch : _batches) events.insert(events.end(), batch.events.begin(), batch.events.end());
    return events;
}

void BiCollector::Clear() {
    std::lock_guard lock(_mutex);
    _batches.clear();
}

}  // namespace localserver
