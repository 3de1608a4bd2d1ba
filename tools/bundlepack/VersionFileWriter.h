#pragma once

#include <string>
#include <vector>

#include "PackedBundle.h"
#include "assets/settings/BundleGroup.h"

namespace bundlepack {

// The resource version file of packed bundles: {"Version": release, "ResGroups": {group name:
// {"AssetBundles": {bundle name: {"AssetBundleName", "DependenciesBundleNames", "HashString", "Crc"}},
// "Version", "UpdateWholeGroup"}}}, compact, with one line break at the end. Every configured group is
// written (Version and UpdateWholeGroup from its UpdateWholeAB); a bundle goes to the first group whose
// Paths name it (without ".ab", ignoring case), else to `defaultGroup` (whole-group update, the release as
// its version).
class VersionFileWriter {
public:
    static std::string Write(const std::string& release, const std::vector<BundleGroup>& groups,
                             const std::vector<PackedBundle>& bundles, const std::string& defaultGroup);
};

}  // namespace bundlepack
