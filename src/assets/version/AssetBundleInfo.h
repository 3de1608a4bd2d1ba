#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/MemberTable.h"

// One bundle entry of a resource version file.
struct AssetBundleInfo {
    std::string AssetBundleName;
    std::vector<std::string> DependenciesBundleNames;
    std::string HashString;
    uint32_t Crc = 0;

    static const engine::json::MemberTable<AssetBundleInfo>& Members();
};
