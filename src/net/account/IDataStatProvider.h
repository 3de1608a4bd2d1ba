#pragma once

#include <cstdint>
#include <string>

#include "net/account/IServiceProvider.h"

namespace Mirelkit {

// An attribution or analytics service: event tracking and the ids it hands out.
class IDataStatProvider : public IServiceProvider {
public:
    virtual void Initialize() = 0;
    virtual void TrackEvent(const std::string& eventId, int64_t secondsInUTC, const std::string& info) = 0;
    virtual std::string GetTrackeeID() = 0;
    virtual std::string GetTrackerUrl(const std::string& name) = 0;
    virtual std::string GetInviteCode() = 0;
    virtual void SetPartnerParameter(const std::string& key, const std::string& value) = 0;
};

}  // namespace Mirelkit
