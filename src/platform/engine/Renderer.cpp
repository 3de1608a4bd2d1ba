/*
 * Clones a renderer through its copy constructor, carrying over the lightmap binding and material
 * pointer.
 */
#include "platform/engine/Renderer.h"

namespace engine {

std::shared_ptr<Component> Renderer::Clone() const {
    return std::make_shared<Renderer>(*this);
}

}  // namespace engine
