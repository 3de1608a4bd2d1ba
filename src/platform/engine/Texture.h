#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace engine {

// An image known by name and size (headless: no pixels are kept).
class Texture : public Object {
public:
    Texture(std::string name, int width, int height)
        : Object(std::move(name)), width_(width), height_(height) {}

    static std::shared_ptr<Texture> Create(std::string name, int width, int height) {
        return std::make_shared<Texture>(std::move(name), width, height);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
};

}  // namespace engine
