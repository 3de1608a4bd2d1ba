/*
 * Implements a two-level look-up, first by group name and then by bundle key, over maps that keep
 * file order. Parsing and writing share the one member table, so both directions use the same
 * names. Missing groups or entries give empty results, and the hash look-up also logs them.
 */
#include "assets/version/VersionInfo.h"

#include "framework/DebugUtil.h"

void VersionInfo::Add(const std::string& groupName, VersionItemInfo group) {
    // TryAdd refuses a name already present, so the first group stays and the later one is dropped
    // with a log line.
    if (!ResGroups.TryAdd(groupName, std::move(group))) {
        MirelSDK::DebugUtil::LogError("资源组重名:" + groupName);
    }
}

std::vector<std::string> VersionInfo::GetAssetBundlesByKey(const std::string& groupName) const {
    const VersionItemInfo* group = ResGroups.Find(groupName);
    return group == nullptr ? std::vector<std::string>{} : group->AssetBundles.Keys();
}

const AssetBundleInfo* VersionInfo::FindEntry(const std::string& groupName, const std::string& name) const {
    const VersionItemInfo* group = ResGroups.Find(groupName);
    return group == nullptr ? nullptr : group->AssetBundles.Find(name);
}

std::string VersionInfo::GetAssetBundleByKeyAndName(const std::string& groupName,
                                                    const std::string& name) const {
    const AssetBundleInfo* entry = FindEntry(groupName, name);
    return entry == nullptr ? std::string() : entry->AssetBundleName;
}

std::string VersionInfo::GetAssetBundleHash(const std::string& groupName, const std::string& name) const {
    // Searches in two steps instead of calling FindEntry, so that the log can tell a missing group
    // ("error") from a missing entry ("error2").
    const VersionItemInfo* group = ResGroups.Find(groupName);
    if (group == nullptr) {
        MirelSDK::DebugUtil::LogError("GetAssetBundleHash error:" + groupName + "->" + name);
        return {};
    }
    const AssetBundleInfo* entry = group->AssetBundles.Find(name);
    if (entry == nullptr) {
        MirelSDK::DebugUtil::LogError("GetAssetBundleHash error2:" + groupName + "->" + name);
        return {};
    }
    return entry->HashString;
}

VersionInfo VersionInfo::Parse(std::string_view text) {
    const engine::json::Json json = engine::json::Parse(text);
    VersionInfo info;
    Members().Read(json, info);
    return info;
}

std::string VersionInfo::ToJson() const {
    return Members().WriteText(*this);
}

const engine::json::MemberTable<VersionInfo>& VersionInfo::Members() {
    // The order of these pairs is the member order that ToJson writes.
    static const engine::json::MemberTable<VersionInfo> table{
        {"Version", &VersionInfo::Version},
        {"ResGroups", &VersionInfo::ResGroups},
    };
    return table;
}
