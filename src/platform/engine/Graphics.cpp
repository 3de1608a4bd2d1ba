/*
 * Blits by handing the source's contents to the destination; a null destination does nothing.
 */
#include "platform/engine/Graphics.h"

namespace engine {

void Graphics::Blit(const RenderTexture& source, RenderTexture* destination) {
    if (destination != nullptr) destination->SetContents(source.Contents());
}

}  // namespace engine
