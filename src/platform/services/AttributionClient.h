#pragma once

#include <memory>
#include <string>

#include "platform/services/AttributionTypes.h"

namespace engine {

// The install-attribution library: started once with its configuration and callbacks, it sends events
// and keeps session partner parameters; it hands out this device's attribution id once it knows it.
// Callbacks run on the main thread, in a frame after what caused them. Main thread only.
class AttributionClient {
public:
    virtual ~AttributionClient() = default;

    virtual void Start(AttributionConfig config) = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    virtual void AddSessionPartnerParameter(const std::string& key, const std::string& value) = 0;
    // Empty until the service knows it.
    virtual std::string GetAdid() const = 0;

    // The client in use; an AttributionLocalClient until set.
    static AttributionClient& Current();
    // The service in use, shared: it stays alive for a holder after it is replaced.
    static std::shared_ptr<AttributionClient> Shared();
    static void SetCurrent(std::shared_ptr<AttributionClient> client);
};

}  // namespace engine
