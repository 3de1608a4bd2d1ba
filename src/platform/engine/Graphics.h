#pragma once

#include "platform/engine/RenderTexture.h"

namespace engine {

// Image copies between render targets.
class Graphics {
public:
    // Copies the whole of `source` into `destination`, scaled to its size; a null destination is the
    // screen (headless: nothing to keep). Headless, the copy carries the source's Contents.
    static void Blit(const RenderTexture& source, RenderTexture* destination);
};

}  // namespace engine
