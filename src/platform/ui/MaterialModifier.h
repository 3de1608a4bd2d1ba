#pragma once

#include "platform/ui/Material.h"

namespace engine {

// A component that changes the material of the graphic on its object (masks, maskable graphics).
class MaterialModifier {
public:
    virtual ~MaterialModifier() = default;
    virtual Material GetModifiedMaterial(const Material& baseMaterial) = 0;
};

}  // namespace engine
