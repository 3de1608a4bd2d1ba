#pragma once

#include "platform/http/HttpClient.h"

namespace testsupport {

// Shortens every HTTP time-out while it lives (a 20 s time-out with 0.01 runs 200 ms), then restores 1.
class ScopedHttpTimeoutScale {
public:
    explicit ScopedHttpTimeoutScale(double scale) { engine::HttpClient::SetTimeoutScale(scale); }
    ~ScopedHttpTimeoutScale() { engine::HttpClient::SetTimeoutScale(1.0); }
    ScopedHttpTimeoutScale(const ScopedHttpTimeoutScale&) = delete;
    ScopedHttpTimeoutScale& operator=(const ScopedHttpTimeoutScale&) = delete;
};

}  // namespace testsupport
