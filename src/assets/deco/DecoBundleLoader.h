#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/deco/DecoAssetType.h"
#include "platform/assets/Bundle.h"

// Opens enciphered bundle files of the download folder asynchronously and loads the one asset a
// decoration bundle holds. Callers of the same file while it opens share one load. Every call back
// comes exactly once, with null for a missing, undecipherable or unloadable file. Main thread only.
class DecoBundleLoader {
public:
    using BundleCallback = std::function<void(const std::shared_ptr<engine::Bundle>& bundle)>;
    using AssetCallback = std::function<void(const std::shared_ptr<engine::Object>& asset)>;

    // `bundleFilePath` below the download folder (an absolute path is used as it is).
    void _LoadAssetBundle(const std::string& bundleFilePath, BundleCallback callback);
    // The asset of `type` named like the bundle file without its extension; null when the bundle does not
    // load or holds no such asset. The bundle is unloaded once its last pending asset load is out.
    void _LoadAsset(const DecoAssetType& type, const std::string& bundleFilePath, AssetCallback recall);

private:
    void FinishBundle(const std::string& fullPath, const std::shared_ptr<engine::Bundle>& bundle);
    void LoadNamedAsset(const DecoAssetType& type, const std::string& bundleFilePath,
                        const std::shared_ptr<engine::Bundle>& bundle, AssetCallback recall);
    void ReleaseBundleUse(const std::shared_ptr<engine::Bundle>& bundle);

    // Calls that wait for a bundle file to open, by full path.
    std::map<std::string, std::vector<BundleCallback>> _dicResAction;
    // Asset loads still running per open bundle; the bundle is unloaded when its count returns to zero.
    std::map<const engine::Bundle*, int> _assetLoadsInFlight;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
