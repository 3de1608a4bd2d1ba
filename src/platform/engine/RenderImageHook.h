#pragma once

#include "platform/engine/RenderTexture.h"

namespace engine {

// A component on a camera's object that implements this receives every image the camera finishes,
// after OnPostRender: `source` is the camera's frame and `destination` its target texture (null: the
// screen). The hook must copy what it wants shown into the destination; a camera without hooks copies
// its frame there itself.
class RenderImageHook {
public:
    virtual ~RenderImageHook() = default;
    virtual void OnRenderImage(const RenderTexture& source, RenderTexture* destination) = 0;
};

}  // namespace engine
