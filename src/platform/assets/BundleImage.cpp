/*
 * Converts between a bundle image and its index plus payload area. Parse works from the front,
 * with the earlier checks making the later reads possible: header size, magic, version, index
 * length, index text, asset ranges. Compose writes the same layout but does not check the entries,
 * so they must already be consistent, as BundleWriter makes them.
 */
#include "platform/assets/BundleImage.h"

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "platform/assets/AssetFormatError.h"
#include "platform/text/AsciiCase.h"

namespace engine {

namespace {

// Low byte first: 2A 01 00 00 gives 0x12A, which is 298. The casts keep a top byte of 0x80 or more
// from being shifted into the sign bit of an int.
uint32_t ReadUint32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void AppendUint32(crypto::Bytes& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

BundleIndex ReadIndex(std::string_view text) {
    BundleIndex index;
    try {
        BundleIndex::Members().Read(json::Parse(text), index);
    } catch (const json::JsonError& error) {
        // Rethrown as AssetFormatError because that is the one type Bundle::LoadFromMemory
        // catches.
        throw AssetFormatError(std::string("bundle index is unreadable: ") + error.what());
    }
    return index;
}

void CheckEntries(const BundleIndex& index, uint64_t payloadSize) {
    std::set<std::pair<std::string, AssetKind>> seen;
    for (const BundleAssetEntry& entry : index.assets) {
        if (entry.name.empty()) throw AssetFormatError("bundle index has an asset without a name");
        // Subtracting avoids offset + size, which could wrap around. In a payload area of 44
        // bytes, offset 40 passes with size 4 and is refused with size 5; offset 44 passes with
        // size 0.
        if (entry.offset > payloadSize || entry.size > payloadSize - entry.offset) {
            throw AssetFormatError("asset '" + entry.name + "' lies outside the bundle");
        }
        // Name and kind together form the key, so a texture "Icon" and a sprite "icon" can live
        // side by side, but two such textures cannot.
        if (!seen.emplace(AsciiCase::Lower(entry.name), entry.kind).second) {
            throw AssetFormatError("bundle holds two " + std::string(AssetKindName(entry.kind)) +
                                   " assets named '" + entry.name + "'");
        }
    }
}

}  // namespace

BundleImage::Parsed BundleImage::Parse(crypto::ByteView image) {
    if (image.size() < kHeaderSize) throw AssetFormatError("bundle is truncated (no header)");
    if (std::memcmp(image.data(), kMagic, sizeof(kMagic)) != 0)
        throw AssetFormatError("not a bundle (bad magic)");
    const uint32_t version = ReadUint32(image.data() + sizeof(kMagic));
    if (version != kFormatVersion) {
        throw AssetFormatError("unsupported bundle format version " + std::to_string(version));
    }
    const uint32_t indexSize = ReadUint32(image.data() + sizeof(kMagic) + 4);
    // The header check above keeps this subtraction from wrapping. An image of 100 bytes with an
    // index of 40 has its payload area at 56, 44 bytes long.
    if (indexSize > image.size() - kHeaderSize) throw AssetFormatError("bundle is truncated (index)");
    Parsed parsed;
    parsed.index = ReadIndex(crypto::ToText(image.subspan(kHeaderSize, indexSize)));
    parsed.payloadStart = kHeaderSize + indexSize;
    CheckEntries(parsed.index, image.size() - parsed.payloadStart);
    return parsed;
}

// Offsets in the index count from the start of the payload area, so they do not depend on the
// length of the index text that holds them.
crypto::Bytes BundleImage::Compose(const BundleIndex& index, crypto::ByteView payloads) {
    const std::string indexText = BundleIndex::Members().WriteText(index);
    crypto::Bytes image(std::begin(kMagic), std::end(kMagic));
    image.reserve(kHeaderSize + indexText.size() + payloads.size());
    AppendUint32(image, kFormatVersion);
    AppendUint32(image, static_cast<uint32_t>(indexText.size()));
    image.insert(image.end(), indexText.begin(), indexText.end());
    image.insert(image.end(), payloads.begin(), payloads.end());
    return image;
}

}  // namespace engine
