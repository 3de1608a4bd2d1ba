/*
 * Ties the asset settings to their JSON form: Instance asks SettingsAsset for the object at
 * AssetConfigPath, and Members pairs each JSON key with its field.
 */
#include "assets/settings/AssetConfigController.h"

#include "assets/settings/SettingsAsset.h"

using Self = AssetConfigController;

AssetConfigController& AssetConfigController::Instance() {
    return SettingsAsset<AssetConfigController>::Require(AssetConfigPath);
}

const engine::json::MemberTable<AssetConfigController>& AssetConfigController::Members() {
    // A new field needs a row here to be bound; renaming one must leave its key string unchanged.
    static const engine::json::MemberTable<Self> table{
        {"RootVersion", &Self::RootVersion},
        {"IOSRootVersion", &Self::IOSRootVersion},
        {"VersionCode", &Self::VersionCode},
        {"IOSVersionCode", &Self::IOSVersionCode},
        {"UseAssetBundle", &Self::UseAssetBundle},
        {"CopyBundleToDownloadPath", &Self::CopyBundleToDownloadPath},
        {"Groups", &Self::Groups},
        {"ActivityResPaths", &Self::ActivityResPaths},
    };
    return table;
}
