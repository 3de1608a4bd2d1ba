#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Renderer.h"

// Visibility and shared-material colour of one renderer, safe while the renderer is missing (null or
// destroyed). Main thread only.
class RendererWrapper {
public:
    // Logs an error when `renderer` is missing, and wraps it anyway.
    explicit RendererWrapper(engine::Ref<engine::Renderer> renderer);

    // Enables or disables the renderer.
    void SetVisible(bool visible);
    // Sets the colour property on the renderer's shared material, so every renderer sharing it shows the
    // change. Nothing without a renderer or a shared material.
    void SetMaterialProperty(const std::string& name, const glm::vec4& rgba);

    const engine::Ref<engine::Renderer>& GetRenderer() const { return _renderer; }

private:
    engine::Ref<engine::Renderer> _renderer;
};
