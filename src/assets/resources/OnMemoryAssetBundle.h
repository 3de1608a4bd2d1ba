#pragma once

#include <memory>
#include <string>

#include "platform/assets/Bundle.h"

namespace MirelSDK {

// One open bundle of the registry with the number of loads that hold it.
struct OnMemoryAssetBundle {
    std::string AssetBundleName;
    std::shared_ptr<engine::Bundle> AssetBundle;
    int RefCount = 0;

    void AddRef() { ++RefCount; }
    void Unload() { --RefCount; }
};

}  // namespace MirelSDK
