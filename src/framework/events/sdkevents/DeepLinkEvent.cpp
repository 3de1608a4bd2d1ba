/*
 * Fills a deep-link event from a link's query parameters, copying three known keys to their own
 * fields and then the whole collection. A field whose key is absent keeps its earlier value.
 */
#include "framework/events/sdkevents/DeepLinkEvent.h"

namespace MirelSDK::SDKEvents {

DeepLinkEvent& DeepLinkEvent::Data(const NameValueCollection* parameters) {
    if (parameters == nullptr) {
        return *this;
    }
    for (const std::string& key : parameters->AllKeys()) {
        if (key == "route") {
            route = parameters->Get(key);
        } else if (key == "title") {
            title = parameters->Get(key);
        } else if (key == "content") {
            content = parameters->Get(key);
        }
    }
    rawData = *parameters;
    return *this;
}

}  // namespace MirelSDK::SDKEvents
