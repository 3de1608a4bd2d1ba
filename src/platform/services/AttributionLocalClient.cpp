/*
 * Delivers scripted attribution reports: each public method picks one callback of the started
 * configuration by member pointer, and Fire posts it with its value to the next frame.
 */
#include "platform/services/AttributionLocalClient.h"

#include "platform/services/NextFrame.h"

namespace engine {

template <class Callback, class Value>
void AttributionLocalClient::Fire(Callback AttributionConfig::*member, Value value) {
    // Before Start, or with that callback unset, the report is dropped and not kept for later.
    if (!config_ || !((*config_).*member)) return;
    // Callback and value are held by the lambda itself, so a second Start before that frame does
    // not redirect the report.
    PostNextFrame([callback = (*config_).*member, value = std::move(value)] { callback(value); });
}

void AttributionLocalClient::FireEventTracked(AttributionEventReport report) {
    Fire(&AttributionConfig::eventSuccess, std::move(report));
}

void AttributionLocalClient::FireEventFailed(AttributionEventReport report) {
    Fire(&AttributionConfig::eventFailure, std::move(report));
}

void AttributionLocalClient::FireSessionTracked(AttributionSessionReport report) {
    Fire(&AttributionConfig::sessionSuccess, std::move(report));
}

void AttributionLocalClient::FireSessionFailed(AttributionSessionReport report) {
    Fire(&AttributionConfig::sessionFailure, std::move(report));
}

void AttributionLocalClient::FireDeferredDeeplink(std::optional<std::string> link) {
    Fire(&AttributionConfig::deferredDeeplink, std::move(link));
}

void AttributionLocalClient::FireAttributionChanged(AttributionInfo info) {
    Fire(&AttributionConfig::attributionChanged, std::move(info));
}

}  // namespace engine
