#pragma once

#include <string>
#include <string_view>

// Where an asset path (no extension, "\" or "/" separated, any case) is found: its key is the path
// lower-cased and normalised; the bundle is the key's directory followed by ".ab" (".ab" for a key
// without "/"); the asset is the key's last segment.
struct AssetAddress {
    std::string key;
    std::string bundleName;
    std::string assetName;

    static AssetAddress FromPath(std::string_view path);
    // The key of `path`.
    static std::string KeyOf(std::string_view path);

    bool operator==(const AssetAddress&) const = default;
};
