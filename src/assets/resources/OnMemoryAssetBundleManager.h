#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "assets/resources/OnMemoryAssetBundle.h"
#include "platform/assets/Bundle.h"

namespace MirelSDK {

// The registry of open bundles, keyed by the bundle name they are looked up by ("ui/common.ab").
// A bundle is unloaded once its count drops to 0 or below; assets loaded from it stay valid.
class OnMemoryAssetBundleManager {
public:
    // Registers `bundle` under `name` with count 0; nothing for a null bundle. A name registered already
    // keeps its entry (error logged).
    void AddAssetBundle(const std::string& name, std::shared_ptr<engine::Bundle> bundle);
    // The bundle registered under `name`, adding one to its count; null when there is none.
    std::shared_ptr<engine::Bundle> GetAssetBundle(const std::string& name);
    // The entry under `name` without touching its count; null when there is none.
    const OnMemoryAssetBundle* Find(const std::string& name) const;
    // Subtracts one; at 0 or below the bundle is unloaded and its entry removed. Unknown names are ignored.
    void Unload(const std::string& name);
    // Unloads every bundle and forgets them all.
    void Clear();

    std::unordered_map<std::string, OnMemoryAssetBundle> onMemoryAssetbundleDictionary;
};

}  // namespace MirelSDK
