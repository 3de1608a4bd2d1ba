#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assets/settings/BundleState.h"
#include "platform/json/MemberTable.h"

// A group of packed bundles, named as in the resource version file.
class BundleGroup {
public:
    std::string GroupName;
    std::string Version;
    int GroupIndex = 0;
    std::vector<BundleState> Paths;
    bool UpdateWholeAB = false;

    // Every Path.
    std::vector<std::string> GetBundlePaths() const;
    // The Paths flagged InInitialPacket, lower-cased.
    std::vector<std::string> GetInInitialPacketPaths() const;
    // `path` without its last three characters (".ab") compared with each lower-cased Path: the first
    // match's flag; false when none matches.
    bool IsInInitialPacket(std::string_view path) const;

    static const engine::json::MemberTable<BundleGroup>& Members();
};
