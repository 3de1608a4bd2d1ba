#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Object.h"

namespace engine {

// The material of 3D renderers (headless: named colour properties only). Shared by the renderers that
// draw with it, so a change shows on all of them.
class MeshMaterial : public Object {
public:
    explicit MeshMaterial(std::string name) : Object(std::move(name)) {}

    static std::shared_ptr<MeshMaterial> Create(std::string name) {
        return std::make_shared<MeshMaterial>(std::move(name));
    }

    void SetColor(const std::string& property, const glm::vec4& rgba) { colors_[property] = rgba; }
    // None when the property was never set.
    std::optional<glm::vec4> GetColor(const std::string& property) const;

private:
    std::map<std::string, glm::vec4> colors_;
};

}  // namespace engine
