#include "BiCollector.h"

#include "protocol/MessageRegistry.h"

namespace localserver {

void BiCollector::AddHandlers(HandlerTable& handlers) {
    handlers.emplace("CSendEvents", [this](const HandlerCall& call) { return Collect(call); });
}

HandlerOutcome BiCollector::Collect(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CSendEvents&>(call.message);
    Batch batch{request.sent_at(), {}};
    for (const BiEvent& event : request.bi_events()) batch.events.push_back(Decode(event));
    std::lock_guard lock(_mutex);
    _batches.push_back(std::move(batch));
    return {};
}

BiCollector::Event BiCollector::Decode(const BiEvent& event) {
    Event decoded;
    if (event.has_common()) decoded.common = event.common();
    decoded.payloadType = event.payload_type();
    MessagePtr payload(MessageRegistry::Create(event.payload_type()));
    if (payload && payload->ParseFromString(event.payload())) decoded.payload = std::move(payload);
    return decoded;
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
