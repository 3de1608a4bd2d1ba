/*
 * Clones by copy construction, so the copy has its own instance id.
 */
#include "platform/engine/Light.h"

namespace engine {

std::shared_ptr<Component> Light::Clone() const {
    return std::make_shared<Light>(*this);
}

}  // namespace engine
