#pragma once

#include <atomic>
#include <mutex>

#include "platform/services/DeepLinks.h"

namespace Mirelkit {

// The deep-link listener: every link opened with a query raises DeepLinkEvent from that query and then
// keeps the raw query under "DeepLinkRawQueryString" in stored settings. Main thread, except Instance.
class DeepLinkPlugin {
public:
    static constexpr const char* kRawQueryKey = "DeepLinkRawQueryString";

    static DeepLinkPlugin& Instance();

    // Listens to `links` (the current deep-link library when none is given).
    void Init(engine::DeepLinks& links = engine::DeepLinks::Current());

private:
    DeepLinkPlugin() = default;

    static void OnLinkActivated(const engine::DeepLinkActivation& activation);

    static inline std::atomic<DeepLinkPlugin*> instance{nullptr};
    static inline std::mutex syslock;
};

}  // namespace Mirelkit
