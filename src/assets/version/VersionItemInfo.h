#pragma once

#include <string>

#include "assets/version/AssetBundleInfo.h"
#include "assets/version/OrderedMap.h"
#include "platform/json/MemberTable.h"

// One bundle group of a resource version file: its bundles by key, in file order.
class VersionItemInfo {
public:
    using BundleMap = OrderedMap<AssetBundleInfo>;

    BundleMap AssetBundles;
    std::string Version;
    bool UpdateWholeGroup = false;

    // A key already present is skipped.
    void Add(const std::string& key, AssetBundleInfo entry);
    // The group's bundles become a copy of `remoteDict`.
    void Refresh(const BundleMap& remoteDict);
    // Replaces or adds one entry.
    void Refresh(const std::string& key, const AssetBundleInfo& entry);

    static const engine::json::MemberTable<VersionItemInfo>& Members();
};
