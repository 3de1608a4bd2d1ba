/*
 * Looks up colours with find, because operator[] would insert an entry for a property never set.
 */
#include "platform/engine/MeshMaterial.h"

namespace engine {

std::optional<glm::vec4> MeshMaterial::GetColor(const std::string& property) const {
    const auto found = colors_.find(property);
    if (found == colors_.end()) return std::nullopt;
    return found->second;
}

}  // namespace engine
