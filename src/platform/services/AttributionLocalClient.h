#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AttributionClient.h"

namespace engine {

// The attribution library of this machine: it records its start, the events sent and the session
// partner parameters, answers a scripted attribution id, and lets a test fire each callback of the
// started configuration (delivered on the main thread in the next frame; nothing before the start).
// Main thread only.
class AttributionLocalClient : public AttributionClient {
public:
    void Start(AttributionConfig config) override { config_ = std::move(config); }
    void TrackEvent(const AttributionEvent& event) override { events_.push_back(event); }
    void AddSessionPartnerParameter(const std::string& key, const std::string& value) override {
        sessionParameters_.emplace_back(key, value);
    }
    std::string GetAdid() const override { return adid_; }

    void SetAdid(std::string adid) { adid_ = std::move(adid); }

    const std::optional<AttributionConfig>& StartedConfig() const { return config_; }
    const std::vector<AttributionEvent>& Events() const { return events_; }
    const std::vector<std::pair<std::string, std::string>>& SessionParameters() const {
        return sessionParameters_;
    }

    void FireEventTracked(AttributionEventReport report);
    void FireEventFailed(AttributionEventReport report);
    void FireSessionTracked(AttributionSessionReport report);
    void FireSessionFailed(AttributionSessionReport report);
    void FireDeferredDeeplink(std::optional<std::string> link);
    void FireAttributionChanged(AttributionInfo info);

private:
    // The callback `member` of the started configuration, with `value`, next frame.
    template <class Callback, class Value>
    void Fire(Callback AttributionConfig::*member, Value value);

    std::optional<AttributionConfig> config_;
    std::vector<AttributionEvent> events_;
    std::vector<std::pair<std::string, std::string>> sessionParameters_;
    std::string adid_;
};

}  // namespace engine
