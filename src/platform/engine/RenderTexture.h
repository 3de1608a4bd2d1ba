#pragma once

#include <memory>
#include <string>

#include "platform/engine/Texture.h"

namespace engine {

// A texture that cameras render into. Headless: it keeps no pixels, only a text naming what was drawn
// into it last (Contents), which Graphics::Blit copies. Main thread only.
class RenderTexture : public Texture {
public:
    // Valid anti-aliasing sample counts: 1, 2, 4, 8, and 0, which like 1 means none.
    RenderTexture(int width, int height, int depth);

    int Depth() const { return depth_; }
    int AntiAliasing() const { return antiAliasing_; }
    // Throws std::invalid_argument for a count other than 0, 1, 2, 4 or 8.
    void SetAntiAliasing(int samples);

    // "" until something is drawn; a camera frame reads "<camera object name>#<render count>".
    const std::string& Contents() const { return contents_; }
    void SetContents(std::string contents) { contents_ = std::move(contents); }

    void Release() override;

    // The render target that reads (Texture2D::ReadPixels) come from; null means the screen.
    static std::shared_ptr<RenderTexture> Active();
    static void SetActive(std::shared_ptr<RenderTexture> texture);

private:
    int depth_;
    int antiAliasing_ = 1;
    std::string contents_;
};

}  // namespace engine
