/*
 * Links a texture from RenderTextureFactory to a camera and an image, and runs the camera for
 * limited spells. Render restarts the SwitchOff routine, whose handle sits in a cell shared by
 * renderer and routine. Dispose unlinks the texture before giving it back.
 */
#include "framework/render/SceneRenderer.h"

#include <exception>

#include "framework/DebugUtil.h"
#include "framework/RenderTextureFactory.h"
#include "framework/RoutineManager.h"
#include "platform/ui/RectTransform.h"

SceneRenderer::SceneRenderer(const std::string& name, engine::Ref<engine::Camera> camera,
                             engine::Ref<engine::RawImage> image)
    : _camera(std::move(camera)), _image(std::move(image)) {
    try {
        const engine::Rect rect = _image->GetRectTransform()->GetRect();
        // The casts drop fractions: a width of 199.9 gives 199 pixels.
        _rt = RenderTextureFactory::Registered().Create(name, static_cast<int>(rect.width),
                                                        static_cast<int>(rect.height), 24);
        _image->SetTexture(_rt);
        _camera->SetTargetTexture(_rt);
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError(error.what());
    }
}

void SceneRenderer::Render(float time) {
    try {
        _camera->SetEnabled(true);
        _camera->Render();
        // Stopping the earlier timer gives each Render its full time: Render(5) followed 3 seconds
        // later by Render(5) switches off at 8 seconds, not at 5.
        if (*_coRender) RoutineManager::Registered().StopRoutine(*_coRender);
        *_coRender = {};
        *_coRender = RoutineManager::Registered().StartRoutine(SwitchOff(time, _camera, _coRender));
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError(error.what());
    }
}

void SceneRenderer::Dispose() {
    try {
        _camera->SetTargetTexture(nullptr);
        _image->SetTexture(nullptr);
        if (_rt) RenderTextureFactory::Registered().Destroy(_rt);
        _rt.reset();
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError(error.what());
    }
}

// Works on its own camera reference and handle cell, so it can finish after the renderer is gone.
engine::Routine SceneRenderer::SwitchOff(float time, engine::Ref<engine::Camera> camera,
                                         std::shared_ptr<engine::RoutineHandle> running) {
    co_await engine::Seconds{time};
    if (camera) camera->SetEnabled(false);
    *running = {};
}
