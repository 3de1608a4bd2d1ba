/*
 * Forwards to the wrapped renderer and tests the reference on each call, because the renderer can
 * be destroyed after construction.
 */
#include "framework/scene/RendererWrapper.h"

#include "platform/engine/Log.h"

RendererWrapper::RendererWrapper(engine::Ref<engine::Renderer> renderer) : _renderer(std::move(renderer)) {
    if (!_renderer) engine::Log::Error("RendererWrapper: renderer is null");
}

void RendererWrapper::SetVisible(bool visible) {
    if (_renderer) _renderer->SetEnabled(visible);
}

void RendererWrapper::SetMaterialProperty(const std::string& name, const glm::vec4& rgba) {
    // The material is tested too, since a renderer may have none.
    if (!_renderer || !_renderer->SharedMaterial()) return;
    _renderer->SharedMaterial()->SetColor(name, rgba);
}
