#pragma once

#include <string>
#include <vector>

#include "assets/settings/BundleGroup.h"
#include "platform/json/MemberTable.h"

// The asset settings: resource root version, version code and the groups of packed bundles. Held once
// loaded from the built-in resource "Settings/AssetConfigController"; only UseAssetBundle changes at run
// time (the bundle loader sets it).
class AssetConfigController {
public:
    static inline const std::string AssetConfigPath = "Settings/AssetConfigController";

    // Throws SettingsAssetError naming the asset when it is missing or unreadable.
    static AssetConfigController& Instance();

    std::string RootVersion = "v1_0_0";
    std::string IOSRootVersion = "v1_0_0";
    std::string VersionCode = "1";
    std::string IOSVersionCode = "1";
    bool UseAssetBundle = false;
    bool CopyBundleToDownloadPath = false;
    std::vector<BundleGroup> Groups;
    std::vector<std::string> ActivityResPaths;

    bool LocalMode() const { return CopyBundleToDownloadPath; }
    bool BundleMode() const { return !CopyBundleToDownloadPath || UseAssetBundle; }

    static const engine::json::MemberTable<AssetConfigController>& Members();
};
