#pragma once

#include <memory>

#include "assets/resources/AssetBundleAsyncLoader.h"

namespace MirelSDK {

// Progress of an asynchronous bundle load; nothing fills it.
struct AssetBundleAsyncLoadProgress {
    float percent = 0;
    int total = 0;
    int complete = 0;
    std::shared_ptr<AssetBundleAsyncLoader> loader;
};

}  // namespace MirelSDK
