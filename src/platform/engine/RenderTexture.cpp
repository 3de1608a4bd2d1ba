/*
 * Validates anti-aliasing counts, empties the contents text on release and holds the active render
 * target, one for the whole process and null at the start.
 */
#include "platform/engine/RenderTexture.h"

#include <stdexcept>

namespace engine {
namespace {

// The shared_ptr keeps the active texture alive until another target, or null, is set.
std::shared_ptr<RenderTexture>& ActiveTarget() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth) : Texture("", width, height), depth_(depth) {}

void RenderTexture::SetAntiAliasing(int samples) {
    // A rejected count, such as 3, leaves the earlier setting in place.
    if (samples != 0 && samples != 1 && samples != 2 && samples != 4 && samples != 8) {
        throw std::invalid_argument("Invalid anti-aliasing value " + std::to_string(samples) +
                                    " for render texture \"" + Name() + "\" (0, 1, 2, 4 or 8)");
    }
    antiAliasing_ = samples;
}

void RenderTexture::Release() {
    contents_.clear();
    Texture::Release();
}

std::shared_ptr<RenderTexture> RenderTexture::Active() {
    return ActiveTarget();
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) {
    ActiveTarget() = std::move(texture);
}

}  // namespace engine
