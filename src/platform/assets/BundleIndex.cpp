/*
 * Ties the fields of the bundle index to their JSON keys and reads asset kinds by name. The keys
 * are part of the image format: BundleImage reads and writes through the same tables, so a renamed
 * key no longer matches existing images.
 */
#include "platform/assets/BundleIndex.h"

namespace engine {

const json::MemberTable<BundleAssetEntry>& BundleAssetEntry::Members() {
    static const json::MemberTable<BundleAssetEntry> table{{"name", &BundleAssetEntry::name},
                                                           {"kind", &BundleAssetEntry::kind},
                                                           {"offset", &BundleAssetEntry::offset},
                                                           {"size", &BundleAssetEntry::size}};
    return table;
}

const json::MemberTable<BundleIndex>& BundleIndex::Members() {
    static const json::MemberTable<BundleIndex> table{{"name", &BundleIndex::name},
                                                      {"dependencies", &BundleIndex::dependencies},
                                                      {"assets", &BundleIndex::assets}};
    return table;
}

}  // namespace engine

namespace engine::json {

// The kind is assigned last, so an unknown name leaves value as it was. BundleImage turns the
// JsonError into an AssetFormatError.
void Codec<AssetKind>::Read(const Json& json, AssetKind& value) {
    if (!json.is_string()) detail::Mismatch("string", json);
    const auto kind = AssetKindFromName(json.get_ref<const std::string&>());
    if (!kind) throw JsonError("unknown asset kind \"" + json.get_ref<const std::string&>() + "\"");
    value = *kind;
}

}  // namespace engine::json
