#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/assets/AssetKind.h"
#include "platform/crypto/Bytes.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"

namespace engine {

// Turns an asset payload into its object:
//   text, bytes    -> TextAsset (bytes have no text)
//   texture        -> Texture2D holding the decoded PNG or JPEG (RGBA); a Texture of the header's
//                     size when only the header reads
//   sprite         -> Sprite   from {"texture": name, "rect": {x, y, width, height}, "pivot": {x, y}}
//   spriteatlas    -> SpriteAtlas from {"texture": name, "sprites": [{"name", "rect", "pivot"}, ...]}
//   audioclip      -> AudioClip from {"length": seconds}
//   template       -> Template parsed from the JSON text
// A sprite's texture is another asset of the same bundle or folder, found through `textures`; a missing
// rect is the whole texture, a missing pivot the centre.
class AssetDecoder {
public:
    using TextureLookup = std::function<std::shared_ptr<Texture>(const std::string& name)>;

    // Throws AssetFormatError for a payload that makes no asset of its kind.
    static std::shared_ptr<Object> Decode(const std::string& name, AssetKind kind, crypto::ByteView payload,
                                          const TextureLookup& textures);
};

}  // namespace engine
