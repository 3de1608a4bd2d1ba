#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/Event.h"

namespace engine {

// One link the app was opened with: its text, its raw query and the query's parameters.
struct DeepLinkActivation {
    std::string link;
    std::string rawQuery;
    std::map<std::string, std::string> query;
};

// The deep-link library: it raises linkActivated on the main thread for every link that opens the app.
class DeepLinks {
public:
    virtual ~DeepLinks() = default;

    Event<const DeepLinkActivation&> linkActivated;

    // The library in use; a LocalDeepLinks until set.
    static DeepLinks& Current();
    // The service in use, shared: it stays alive for a holder after it is replaced.
    static std::shared_ptr<DeepLinks> Shared();
    static void SetCurrent(std::shared_ptr<DeepLinks> links);
};

}  // namespace engine
