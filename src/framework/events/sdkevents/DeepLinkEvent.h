#pragma once

#include <optional>
#include <string>

#include "framework/events/Subject.h"
#include "framework/utils/NameValueCollection.h"

namespace MirelSDK::SDKEvents {

// A dynamic link arrived; its query parameters and the three the game reads.
class DeepLinkEvent : public Subject<DeepLinkEvent> {
public:
    // Takes "route", "title" and "content" (exact keys) and keeps the whole collection; a null
    // collection leaves the event unchanged.
    DeepLinkEvent& Data(const NameValueCollection* parameters);

    std::optional<std::string> route;
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<NameValueCollection> rawData;
};
ENGINE_TYPE_NAME(DeepLinkEvent, "MirelSDK.SDKEvents.DeepLinkEvent")

}  // namespace MirelSDK::SDKEvents
