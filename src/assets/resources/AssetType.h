#pragma once

#include <memory>
#include <string>

#include "platform/assets/AssetCast.h"
#include "platform/assets/AssetLoadRequest.h"
#include "platform/assets/Bundle.h"
#include "platform/engine/Object.h"

namespace MirelSDK {

// The kind of asset a load asks for: whether a cached object still serves as one, and how to take one
// out of an open bundle.
struct AssetType {
    bool (*isUsable)(const std::shared_ptr<engine::Object>& asset);
    std::shared_ptr<engine::Object> (*load)(engine::Bundle& bundle, const std::string& name);
    std::shared_ptr<engine::AssetLoadRequest> (*loadAsync)(engine::Bundle& bundle, const std::string& name);

    template <class T>
    static AssetType Of() {
        return {
            &engine::IsUsableAs<T>,
            [](engine::Bundle& bundle, const std::string& name) -> std::shared_ptr<engine::Object> {
                return bundle.LoadAsset<T>(name);
            },
            [](engine::Bundle& bundle, const std::string& name) { return bundle.LoadAssetAsync<T>(name); },
        };
    }
};

}  // namespace MirelSDK
