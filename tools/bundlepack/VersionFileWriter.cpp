/*
 * Builds the text of the resource version file from the configured groups and the packed bundles.
 * Write lays out the configured groups first and then enters each bundle in the group GroupOf
 * finds for it, or in the default group.
 */
#include "VersionFileWriter.h"

#include "platform/text/AsciiCase.h"
#include "platform/json/Json.h"

using engine::json::Json;

namespace bundlepack {

namespace {

Json GroupJson(const std::string& version, bool updateWholeGroup) {
    Json group = Json::object();
    group["AssetBundles"] = Json::object();
    group["Version"] = version;
    group["UpdateWholeGroup"] = updateWholeGroup;
    return group;
}

Json EntryJson(const PackedBundle& bundle) {
    Json entry = Json::object();
    entry["AssetBundleName"] = bundle.name;
    entry["DependenciesBundleNames"] = bundle.dependencies;
    entry["HashString"] = bundle.hash;
    entry["Crc"] = bundle.crc;
    return entry;
}

// The result points into `groups`, so it holds only while that vector is unchanged; null means
// that no group names the bundle.
const BundleGroup* GroupOf(const PackedBundle& bundle, const std::vector<BundleGroup>& groups) {
    // Cuts the three characters of ".ab", so "ui/common.ab" is compared as "ui/common"; names are
    // expected to end that way.
    const std::string path = engine::AsciiCase::Lower(bundle.name.substr(0, bundle.name.size() - 3));
    for (const BundleGroup& group : groups) {
        for (const BundleState& state : group.Paths) {
            if (engine::AsciiCase::Lower(state.Path) == path) return &group;
        }
    }
    return nullptr;
}

}  // namespace

std::string VersionFileWriter::Write(const std::string& release, const std::vector<BundleGroup>& groups,
                                     const std::vector<PackedBundle>& bundles,
                                     const std::string& defaultGroup) {
    Json resGroups = Json::object();
    for (const BundleGroup& group : groups) {
        // If two groups share a name, the first one sets the version and the update flag.
        if (!resGroups.contains(group.GroupName))
            resGroups[group.GroupName] = GroupJson(group.Version, group.UpdateWholeAB);
    }
    for (const PackedBundle& bundle : bundles) {
        const BundleGroup* group = GroupOf(bundle, groups);
        const std::string& name = group ? group->GroupName : defaultGroup;
        // The default group is created when the first bundle needs it. If it is also a configured
        // group, it keeps its configured version.
        if (!resGroups.contains(name)) resGroups[name] = GroupJson(release, true);
        resGroups[name]["AssetBundles"][bundle.name] = EntryJson(bundle);
    }
    Json file = Json::object();
    file["Version"] = release;
    file["ResGroups"] = std::move(resGroups);
    return engine::json::WriteCompact(file) + "\n";
}

}  // namespace bundlepack
