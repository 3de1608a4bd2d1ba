#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Texture.h"

namespace engine {

// A named region of a texture, in pixels, with its pivot as a fraction of the region (0.5, 0.5 is the
// centre). The sprite shares its texture; it counts as usable only while that texture exists.
class Sprite : public Object {
public:
    Sprite(std::string name, std::shared_ptr<engine::Texture> texture, Rect rect, glm::vec2 pivot)
        : Object(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

    const std::shared_ptr<engine::Texture>& Texture() const { return texture_; }
    bool HasLiveTexture() const { return texture_ && !texture_->IsDestroyed(); }
    const Rect& GetRect() const { return rect_; }
    glm::vec2 Pivot() const { return pivot_; }

private:
    std::shared_ptr<engine::Texture> texture_;
    Rect rect_;
    glm::vec2 pivot_;
};

}  // namespace engine
