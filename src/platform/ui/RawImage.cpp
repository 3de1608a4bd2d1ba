/*
 * Reads and writes float properties of the graphic's material; a write edits a copy and hands it
 * to SetMaterial whole.
 */
#include "platform/ui/RawImage.h"

namespace engine {

float RawImage::GetMaterialFloat(const std::string& name) const {
    const auto found = GetMaterial().floats.find(name);
    return found == GetMaterial().floats.end() ? 0.0f : found->second;
}

void RawImage::SetMaterialFloat(const std::string& name, float value) {
    Material material = GetMaterial();
    material.floats[name] = value;
    SetMaterial(material);
}

}  // namespace engine
