#pragma once

#include <cstdint>

namespace MirelSDK {

// The outcome of the app-version check.
enum class AppUpdateResult : int32_t {
    Newest = 0,
    Suggested = 1,
    Force = 2,
};

}  // namespace MirelSDK
