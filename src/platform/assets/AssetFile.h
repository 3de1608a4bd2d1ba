#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetKind.h"
#include "platform/crypto/Bytes.h"

namespace engine {

struct AssetPayload {
    AssetKind kind;
    crypto::Bytes bytes;
};

// How a content file becomes an asset. By extension: ".txt", ".csv", ".xml" text; ".bytes" raw bytes;
// ".png", ".jpg", ".jpeg" an encoded texture; ".json" text, unless the file is a JSON object whose
// "kind" member names "template", "sprite", "spriteatlas" or "audioclip". Other files are no asset.
class AssetFile {
public:
    // The asset file extensions, in the order a name without extension is looked up.
    static const std::vector<std::string>& Extensions();
    static bool IsAssetFile(const std::filesystem::path& file);

    static std::optional<AssetKind> KindOf(const std::filesystem::path& file, crypto::ByteView content);
    // nullopt for a file that is no asset; throws std::runtime_error for one that cannot be read.
    static std::optional<AssetPayload> Read(const std::filesystem::path& file);
};

}  // namespace engine
