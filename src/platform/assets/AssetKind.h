#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What an asset of a bundle or of the built-in resources turns into when loaded.
enum class AssetKind { Text, Bytes, Template, Texture, Sprite, SpriteAtlas, AudioClip };

// "text", "bytes", "template", "texture", "sprite", "spriteatlas", "audioclip".
const char* AssetKindName(AssetKind kind);
std::optional<AssetKind> AssetKindFromName(std::string_view name);

}  // namespace engine
