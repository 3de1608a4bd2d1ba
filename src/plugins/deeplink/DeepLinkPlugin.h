#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/services/DeepLinks.h"

namespace Mirelkit {

// The deep-link listener: every link opened with a query raises DeepLinkEvent from that query and then
// keeps the raw query under "DeepLinkRawQueryString" in stored settings. Main thread, except Instance.
class DeepLinkPlugin {
public:
    static constexpr const char* kRawQueryKey = "DeepLinkRawQueryString";

    static DeepLinkPlugin& Instance();

    // Listens to `links` (the current deep-link library when none is given), which it keeps alive
    // until Shutdown; a listener already in place is replaced.
    void Init(std::shared_ptr<engine::DeepLinks> links = engine::DeepLinks::Shared());
    // Stops listening and lets go of the library, so a later Init listens once.
    void Shutdown();

private:
    DeepLinkPlugin() = default;

    static void OnLinkActivated(const engine::DeepLinkActivation& activation);
    // The parsed query as "name=value&…".
    static std::string QueryText(const std::map<std::string, std::string>& query);

    std::shared_ptr<engine::DeepLinks> _links;
    engine::EventToken _listener{};

    static inline std::atomic<DeepLinkPlugin*> instance{nullptr};
    static inline std::mutex syslock;
};

}  // namespace Mirelkit
