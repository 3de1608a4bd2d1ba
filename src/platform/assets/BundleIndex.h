#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/AssetKind.h"
#include "platform/json/MemberTable.h"

namespace engine {

// One asset of a bundle: its name, its kind and where its payload lies in the payload area.
struct BundleAssetEntry {
    std::string name;
    AssetKind kind = AssetKind::Bytes;
    uint64_t offset = 0;
    uint64_t size = 0;

    static const json::MemberTable<BundleAssetEntry>& Members();
};

// The JSON index of a bundle image.
struct BundleIndex {
    std::string name;
    std::vector<std::string> dependencies;
    std::vector<BundleAssetEntry> assets;

    static const json::MemberTable<BundleIndex>& Members();
};

}  // namespace engine

namespace engine::json {

template <>
struct Codec<AssetKind> {
    static void Read(const Json& json, AssetKind& value);
    static Json Write(AssetKind value, const WriteOptions&) { return AssetKindName(value); }
};

}  // namespace engine::json
