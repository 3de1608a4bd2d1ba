#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"

namespace engine {

// Sprites of one sheet, found by name.
class SpriteAtlas : public Object {
public:
    SpriteAtlas(std::string name, std::vector<std::shared_ptr<Sprite>> sprites)
        : Object(std::move(name)), sprites_(std::move(sprites)) {}

    // The first sprite of that name; null when the atlas has none.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const {
        for (const auto& sprite : sprites_) {
            if (sprite->Name() == name) return sprite;
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return sprites_; }
    int SpriteCount() const { return static_cast<int>(sprites_.size()); }

private:
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
