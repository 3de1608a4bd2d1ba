/*
 * Clones a probe through its copy constructor, returned as a Component.
 */
#include "platform/engine/ReflectionProbe.h"

namespace engine {

std::shared_ptr<Component> ReflectionProbe::Clone() const {
    return std::make_shared<ReflectionProbe>(*this);
}

}  // namespace engine
