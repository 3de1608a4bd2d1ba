/*
 * Picks a decoder by asset kind and builds the matching object from the payload bytes. Text, bytes
 * and images work on the payload itself, while sprites, atlases and audio clips first pass through
 * ReadManifest, which fills a record from JSON, and then through range checks before their numbers
 * are narrowed to float. Sprites and atlases also fetch their texture through the caller's lookup,
 * so it must be obtainable while the decode runs. A failed check throws AssetFormatError naming
 * the asset or sprite, so no partly built object is returned.
 */
#include "platform/assets/AssetDecoder.h"

#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/assets/AssetFormatError.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/Template.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/json/MemberTable.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace engine {

namespace {

// The numbers stay double so that CheckedRect compares them as read, before narrowing to float.
struct RectRecord {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static const json::MemberTable<RectRecord>& Members() {
        static const json::MemberTable<RectRecord> table{{"x", &RectRecord::x},
                                                         {"y", &RectRecord::y},
                                                         {"width", &RectRecord::width},
                                                         {"height", &RectRecord::height}};
        return table;
    }
};

// A coordinate missing from the JSON keeps its default: {"x": 0} gives the pivot (0, 0.5).
struct PivotRecord {
    double x = 0.5;
    double y = 0.5;

    static const json::MemberTable<PivotRecord>& Members() {
        static const json::MemberTable<PivotRecord> table{{"x", &PivotRecord::x}, {"y", &PivotRecord::y}};
        return table;
    }
};

struct SpriteRecord {
    std::string name;
    std::string texture;
    // Optional, to tell a missing rect from one that is all zeros: the first covers the whole
    // texture, the second is an empty area and still passes the check.
    std::optional<RectRecord> rect;
    PivotRecord pivot;

    static const json::MemberTable<SpriteRecord>& Members() {
        static const json::MemberTable<SpriteRecord> table{{"name", &SpriteRecord::name},
                                                           {"texture", &SpriteRecord::texture},
                                                           {"rect", &SpriteRecord::rect},
                                                           {"pivot", &SpriteRecord::pivot}};
        return table;
    }
};

struct AtlasRecord {
    std::string texture;
    std::vector<SpriteRecord> sprites;

    static const json::MemberTable<AtlasRecord>& Members() {
        static const json::MemberTable<AtlasRecord> table{{"texture", &AtlasRecord::texture},
                                                          {"sprites", &AtlasRecord::sprites}};
        return table;
    }
};

struct AudioRecord {
    double length = 0;

    static const json::MemberTable<AudioRecord>& Members() {
        static const json::MemberTable<AudioRecord> table{{"length", &AudioRecord::length}};
        return table;
    }
};

template <class Record>
Record ReadManifest(const std::string& name, crypto::ByteView payload) {
    // Starts from the record's defaults, which stay in place for members the JSON does not
    // mention.
    Record record;
    try {
        Record::Members().ReadText(crypto::ToText(payload), record);
    } catch (const json::JsonError& error) {
        // Rethrown as the decoder's own error type with the asset name in front, since the JSON
        // error knows only the member.
        throw AssetFormatError("asset '" + name + "': " + error.what());
    }
    return record;
}

std::shared_ptr<Texture> DecodeTexture(const std::string& name, crypto::ByteView payload) {
    auto decoded = std::make_shared<Texture2D>(0, 0);
    // The full decode is tried first, on a copy of the payload because LoadImage is given a
    // vector.
    if (decoded->LoadImage(std::vector<std::uint8_t>(payload.begin(), payload.end()))) {
        decoded->SetName(name);
        return decoded;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The size test must come before the call: stb takes an int length, and a payload above
    // INT_MAX would not survive the cast. Only the header is parsed here, so an image with damaged
    // pixel data can still yield its width and height.
    if (payload.size() > static_cast<size_t>(INT_MAX) ||
        !stbi_info_from_memory(payload.data(), static_cast<int>(payload.size()), &width, &height,
                               &channels)) {
        throw AssetFormatError("asset '" + name + "' is not a PNG or JPEG image");
    }
    return Texture::Create(name, width, height);
}

std::shared_ptr<Texture> FindTexture(const std::string& owner, const std::string& textureName,
                                     const AssetDecoder::TextureLookup& textures) {
    // Calling an empty std::function would throw std::bad_function_call, so a missing lookup
    // counts as a missing texture, as does an empty name.
    auto texture = textures && !textureName.empty() ? textures(textureName) : nullptr;
    if (!texture)
        throw AssetFormatError("asset '" + owner + "' names a missing texture '" + textureName + "'");
    return texture;
}

Rect CheckedRect(const std::string& owner, const std::optional<RectRecord>& record, const Texture& texture) {
    if (!record) return Rect{0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
    const RectRecord& r = *record;
    // Edges may touch the border: in a texture 64 wide, x 32 with width 32 ends at 64 and passes,
    // while x 33 ends at 65 and fails. NaN fails too, because every comparison with it is false.
    const bool inside = r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 &&
                        r.x + r.width <= texture.Width() && r.y + r.height <= texture.Height();
    if (!inside) throw AssetFormatError("sprite '" + owner + "' has a rect outside its texture");
    return Rect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                static_cast<float>(r.height)};
}

glm::vec2 CheckedPivot(const std::string& owner, const PivotRecord& pivot) {
    // The pivot may lie outside 0 to 1, up to a million either way. The finite test is needed for
    // NaN, which the magnitude test alone would let through.
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y) || std::fabs(pivot.x) > 1e6 ||
        std::fabs(pivot.y) > 1e6) {
        throw AssetFormatError("sprite '" + owner + "' has a bad pivot");
    }
    return {static_cast<float>(pivot.x), static_cast<float>(pivot.y)};
}

// Shared by single sprites and atlas entries. The texture is dereferenced here and must not be
// null, which FindTexture ensures by throwing.
std::shared_ptr<Sprite> MakeSprite(const std::string& name, const SpriteRecord& record,
                                   std::shared_ptr<Texture> texture) {
    const Rect rect = CheckedRect(name, record.rect, *texture);
    return std::make_shared<Sprite>(name, std::move(texture), rect, CheckedPivot(name, record.pivot));
}

std::shared_ptr<Object> DecodeSprite(const std::string& name, crypto::ByteView payload,
                                     const AssetDecoder::TextureLookup& textures) {
    const auto record = ReadManifest<SpriteRecord>(name, payload);
    // The sprite takes the asset's name; a "name" inside its manifest is read but does not change
    // it.
    return MakeSprite(name, record, FindTexture(name, record.texture, textures));
}

std::shared_ptr<Object> DecodeAtlas(const std::string& name, crypto::ByteView payload,
                                    const AssetDecoder::TextureLookup& textures) {
    const auto record = ReadManifest<AtlasRecord>(name, payload);
    // Looked up once, before the loop, so all sprites of the atlas share one texture object and an
    // atlas without sprites still needs a valid texture.
    const auto texture = FindTexture(name, record.texture, textures);
    std::vector<std::shared_ptr<Sprite>> sprites;
    sprites.reserve(record.sprites.size());
    for (const SpriteRecord& sprite : record.sprites) {
        if (sprite.name.empty()) throw AssetFormatError("atlas '" + name + "' has a sprite without a name");
        // Every entry gets the atlas texture, whatever "texture" its own record holds. One bad
        // rect or pivot throws and abandons the whole atlas.
        sprites.push_back(MakeSprite(sprite.name, sprite, texture));
    }
    return std::make_shared<SpriteAtlas>(name, std::move(sprites));
}

std::shared_ptr<Object> DecodeAudio(const std::string& name, crypto::ByteView payload) {
    const auto record = ReadManifest<AudioRecord>(name, payload);
    // Zero is accepted. NaN needs the finite test, as it is neither below 0 nor above the limit.
    if (!std::isfinite(record.length) || record.length < 0 || record.length > 1e9) {
        throw AssetFormatError("audio clip '" + name + "' has a bad length");
    }
    return std::make_shared<AudioClip>(name, static_cast<float>(record.length));
}

std::shared_ptr<Object> DecodeTemplate(const std::string& name, crypto::ByteView payload) {
    auto object = Template::Parse(crypto::ToText(payload), name);
    // Parse reports failure with a null result, turned into an exception here so that Decode never
    // returns null for a template.
    if (!object) throw AssetFormatError("template '" + name + "' could not be read");
    return object;
}

}  // namespace

std::shared_ptr<Object> AssetDecoder::Decode(const std::string& name, AssetKind kind,
                                             crypto::ByteView payload, const TextureLookup& textures) {
    switch (kind) {
        // Both kinds copy the payload, so the object does not depend on the viewed memory; the
        // last argument is true for Text only.
        case AssetKind::Text:
        case AssetKind::Bytes:
            return std::make_shared<TextAsset>(name, crypto::Bytes(payload.begin(), payload.end()),
                                               kind == AssetKind::Text);
        case AssetKind::Texture:
            return DecodeTexture(name, payload);
        case AssetKind::Sprite:
            return DecodeSprite(name, payload, textures);
        case AssetKind::SpriteAtlas:
            return DecodeAtlas(name, payload, textures);
        case AssetKind::AudioClip:
            return DecodeAudio(name, payload);
        case AssetKind::Template:
            return DecodeTemplate(name, payload);
    }
    // Reached only when kind holds a value with no case above. Leaving out a default label lets
    // compilers warn when a new enumerator is not handled.
    throw AssetFormatError("asset '" + name + "' has an unknown kind");
}

}  // namespace engine
