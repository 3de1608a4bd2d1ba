/*
 * Edits the bundle map of one group: Add keeps an existing entry, while the Refresh overloads
 * overwrite. The group's Version and UpdateWholeGroup are left alone by all three.
 */
#include "assets/version/VersionItemInfo.h"

#include "framework/DebugUtil.h"

void VersionItemInfo::Add(const std::string& key, AssetBundleInfo entry) {
    if (!AssetBundles.TryAdd(key, std::move(entry))) {
        MirelSDK::DebugUtil::LogError("AssetBundle重名:" + key);
    }
}

void VersionItemInfo::Refresh(const BundleMap& remoteDict) {
    AssetBundles = remoteDict;
}

void VersionItemInfo::Refresh(const std::string& key, const AssetBundleInfo& entry) {
    // Set overwrites a present key at its old position and appends a new one, so the file order
    // survives updates.
    AssetBundles.Set(key, entry);
}

const engine::json::MemberTable<VersionItemInfo>& VersionItemInfo::Members() {
    static const engine::json::MemberTable<VersionItemInfo> table{
        {"AssetBundles", &VersionItemInfo::AssetBundles},
        {"Version", &VersionItemInfo::Version},
        {"UpdateWholeGroup", &VersionItemInfo::UpdateWholeGroup},
    };
    return table;
}
