#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace engine {

// An image known by name and size. The base keeps no pixels; Texture2D and RenderTexture add storage.
// Release frees the storage: the object stays alive, keeps its name and size, and reports IsReleased.
class Texture : public Object {
public:
    Texture(std::string name, int width, int height)
        : Object(std::move(name)), width_(width), height_(height) {}

    static std::shared_ptr<Texture> Create(std::string name, int width, int height) {
        return std::make_shared<Texture>(std::move(name), width, height);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }

    virtual void Release() { released_ = true; }
    bool IsReleased() const { return released_; }

protected:
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Storage made again (a texture refilled after Release).
    void MarkInUse() { released_ = false; }

private:
    int width_;
    int height_;
    bool released_ = false;
};

}  // namespace engine
