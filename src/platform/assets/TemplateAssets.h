#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"

namespace engine {

// How templates find the sprites and textures they name. Until a loader is set, a name gives a
// placeholder of that name (a sprite without texture, a 0 x 0 texture), so trees read without assets.
class TemplateAssets {
public:
    using SpriteLoader = std::function<std::shared_ptr<Sprite>(const std::string& name)>;
    using TextureLoader = std::function<std::shared_ptr<Texture>(const std::string& name)>;

    static void SetSpriteLoader(SpriteLoader loader);
    static void SetTextureLoader(TextureLoader loader);
    // Back to the placeholders.
    static void UsePlaceholders();

    // Null, with a warning, when the loader finds nothing.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& name);
    static std::shared_ptr<Texture> LoadTexture(const std::string& name);
};

}  // namespace engine
