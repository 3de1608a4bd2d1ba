/*
 * Maps asset kinds to the names stored in bundle indexes and back, through one table that both
 * directions scan.
 */
#include "platform/assets/AssetKind.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// The array size must match the rows: a spare row would hold Text with a null name, which the
// comparison with a string_view below cannot take.
constexpr std::array<std::pair<AssetKind, const char*>, 7> kNames{{
    {AssetKind::Text, "text"},
    {AssetKind::Bytes, "bytes"},
    {AssetKind::Template, "template"},
    {AssetKind::Texture, "texture"},
    {AssetKind::Sprite, "sprite"},
    {AssetKind::SpriteAtlas, "spriteatlas"},
    {AssetKind::AudioClip, "audioclip"},
}};

}  // namespace

const char* AssetKindName(AssetKind kind) {
    for (const auto& [value, name] : kNames) {
        if (value == kind) return name;
    }
    return "unknown";
}

std::optional<AssetKind> AssetKindFromName(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

}  // namespace engine
