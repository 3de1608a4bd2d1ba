#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assets/version/OrderedMap.h"
#include "assets/version/VersionItemInfo.h"
#include "platform/json/MemberTable.h"

// A resource version file: the release name and its bundle groups, in file order.
class VersionInfo {
public:
    std::string Version;
    OrderedMap<VersionItemInfo> ResGroups;

    // A group name already present is skipped.
    void Add(const std::string& groupName, VersionItemInfo group);

    // Keys of the group's bundles in map order; empty for a missing group.
    std::vector<std::string> GetAssetBundlesByKey(const std::string& groupName) const;
    // The entry's AssetBundleName, or an empty text when the group or the entry is missing.
    std::string GetAssetBundleByKeyAndName(const std::string& groupName, const std::string& name) const;
    // The entry's HashString, or an empty text when the group or the entry is missing.
    std::string GetAssetBundleHash(const std::string& groupName, const std::string& name) const;

    // The model of a version file's text; throws engine::json::JsonError for text that is not one.
    static VersionInfo Parse(std::string_view text);
    // Compact JSON, members in the order of the file format, no trailing line break.
    std::string ToJson() const;

    static const engine::json::MemberTable<VersionInfo>& Members();

private:
    const AssetBundleInfo* FindEntry(const std::string& groupName, const std::string& name) const;
};
