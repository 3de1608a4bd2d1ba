/*
 * Maps the fields of a bundle entry to their JSON names in a table built on first use and shared
 * by later calls.
 */
#include "assets/version/AssetBundleInfo.h"

const engine::json::MemberTable<AssetBundleInfo>& AssetBundleInfo::Members() {
    static const engine::json::MemberTable<AssetBundleInfo> table{
        {"AssetBundleName", &AssetBundleInfo::AssetBundleName},
        {"DependenciesBundleNames", &AssetBundleInfo::DependenciesBundleNames},
        {"HashString", &AssetBundleInfo::HashString},
        {"Crc", &AssetBundleInfo::Crc},
    };
    return table;
}
