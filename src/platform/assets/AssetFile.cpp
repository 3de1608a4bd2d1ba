/*
 * Decides from the extension, and for JSON also from the content, which asset kind a file becomes,
 * then pairs that kind with its bytes. One extension table serves the public list, the yes-or-no
 * test and the kind lookup, so adding a row changes all three.
 */
#include "platform/assets/AssetFile.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/assets/FileBytes.h"
#include "platform/json/Json.h"
#include "platform/text/AsciiCase.h"

namespace engine {

namespace {

struct ExtensionKind {
    const char* extension;
    AssetKind kind;  // for ".json": the kind unless the content names a manifest kind
};

// Lookup order of a name without extension.
constexpr std::array<ExtensionKind, 8> kExtensions{{
    {".json", AssetKind::Text},
    {".txt", AssetKind::Text},
    {".bytes", AssetKind::Bytes},
    {".png", AssetKind::Texture},
    {".jpg", AssetKind::Texture},
    {".jpeg", AssetKind::Texture},
    {".csv", AssetKind::Text},
    {".xml", AssetKind::Text},
}};

std::string LowerExtension(const std::filesystem::path& file) {
    return AsciiCase::Lower(file.extension().string());
}

const ExtensionKind* FindExtension(const std::filesystem::path& file) {
    // Lowered first because the table is in lower case: "Icon.PNG" matches ".png".
    const std::string extension = LowerExtension(file);
    for (const auto& entry : kExtensions) {
        if (extension == entry.extension) return &entry;
    }
    return nullptr;
}

AssetKind KindOfJson(crypto::ByteView content) {
    // Text that does not parse is no error here; it simply stays a text asset.
    const auto json = json::TryParse(crypto::ToText(content));
    if (!json || !json->is_object()) return AssetKind::Text;
    const auto member = json->find("kind");
    if (member == json->end() || !member->is_string()) return AssetKind::Text;
    const auto kind = AssetKindFromName(member->get_ref<const std::string&>());
    // Only these kinds may be claimed by content: {"kind": "texture"} stays text. An unknown name
    // gives an empty optional, which equals none of them, so *kind is read only when it holds a
    // value.
    const bool manifest = kind == AssetKind::Template || kind == AssetKind::Sprite ||
                          kind == AssetKind::SpriteAtlas || kind == AssetKind::AudioClip;
    return manifest ? *kind : AssetKind::Text;
}

}  // namespace

const std::vector<std::string>& AssetFile::Extensions() {
    static const std::vector<std::string> extensions = [] {
        std::vector<std::string> list;
        for (const auto& entry : kExtensions) list.emplace_back(entry.extension);
        return list;
    }();
    return extensions;
}

bool AssetFile::IsAssetFile(const std::filesystem::path& file) {
    return FindExtension(file) != nullptr;
}

std::optional<AssetKind> AssetFile::KindOf(const std::filesystem::path& file, crypto::ByteView content) {
    const ExtensionKind* entry = FindExtension(file);
    if (entry == nullptr) return std::nullopt;
    if (std::string_view(entry->extension) == ".json") return KindOfJson(content);
    return entry->kind;
}

std::optional<AssetPayload> AssetFile::Read(const std::filesystem::path& file) {
    // Tested before reading, so other files are never opened. It also guarantees that KindOf below
    // returns a value, since it is empty only for an unlisted extension.
    if (!IsAssetFile(file)) return std::nullopt;
    std::string error;
    auto content = FileBytes::Read(file, &error);
    if (!content) throw std::runtime_error(error);
    const AssetKind kind = *KindOf(file, *content);
    return AssetPayload{kind, std::move(*content)};
}

}  // namespace engine
