/*
 * Shows one captured camera frame in an image. Render blanks the image, fills the shared Capture
 * and starts CaptureOnce. After the delay ArmCopy gives the camera's CameraTextureVisitor a
 * texture and arms it, the visitor copies the next frame, and ShowCopy hands the texture to the
 * image and disables the camera. The viewport size provider must be set before ArmCopy runs, which
 * otherwise logs an error.
 */
#include "framework/render/SceneRenderer2.h"

#include <exception>
#include <stdexcept>

#include "framework/DebugUtil.h"
#include "framework/RenderTextureFactory.h"
#include "framework/RoutineManager.h"
#include "platform/engine/Log.h"

namespace {

constexpr const char* kColorMask = "_ColorMask";
// One bit per channel: 15 is binary 1111, and 14 is 1110, which leaves out alpha.
constexpr float kWriteRgba = 15;
constexpr float kWriteRgb = 14;

}  // namespace

void SceneRenderer2::SetViewportSizeProvider(std::function<glm::vec2()> provider) {
    s_viewportSize = std::move(provider);
}

SceneRenderer2::SceneRenderer2(const std::string&, engine::Ref<engine::Camera> camera,
                               engine::Ref<engine::RawImage> image)
    : _camera(std::move(camera)), _image(std::move(image)) {
    try {
        _ctv = _camera->GetSceneObject()->GetComponent<CameraTextureVisitor>();
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError(error.what());
    }
}

void SceneRenderer2::Render(float time) {
    try {
        _camera->SetEnabled(true);
        _image->SetTexture(nullptr);
        // Fully transparent until ShowCopy sets the colour back to opaque white.
        _image->SetColor({0, 0, 0, 0});
        _image->SetMaterialFloat(kColorMask, kWriteRgba);
        // The old routine works on the same Capture, so it is stopped before the fields are filled
        // again.
        if (_coRender->running) RoutineManager::Registered().StopRoutine(_coRender->running);
        _coRender->running = {};
        _coRender->camera = _camera;
        _coRender->ctv = _ctv;
        _coRender->image = _image;
        _coRender->running = RoutineManager::Registered().StartRoutine(CaptureOnce(time, _coRender));
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError(error.what());
    }
}

void SceneRenderer2::Dispose() {
    try {
        _camera->SetEnabled(false);
        // ArmCopy stored the texture in the visitor, so it is released from there. With RT null
        // the visitor copies nothing, even if it is still armed.
        if (_ctv && _ctv->RT) {
            RenderTextureFactory::Registered().Destroy(_ctv->RT);
            _ctv->RT = nullptr;
        }
        _ctv = {};
        _coRender->ctv = {};
        if (_coRender->running && RoutineManager::Instance != nullptr) {
            RoutineManager::Instance->StopRoutine(_coRender->running);
        }
        _coRender->running = {};
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError(error.what());
    }
}

engine::Routine SceneRenderer2::CaptureOnce(float time, std::shared_ptr<Capture> capture) {
    co_await engine::Seconds{time};
    // If the delay ends in frame 10, the copy is armed at the end of frame 10, made while frame 11
    // is finished, and shown at the end of frame 11.
    co_await engine::EndOfFrame{};
    ArmCopy(*capture);
    co_await engine::EndOfFrame{};
    ShowCopy(*capture);
}

void SceneRenderer2::ArmCopy(Capture& capture) {
    try {
        if (!s_viewportSize) throw std::logic_error("SceneRenderer2: no room view gives the viewport size");
        const glm::vec2 size = s_viewportSize();
        CameraTextureVisitor& ctv = *capture.ctv;
        // A texture from an earlier capture is reused with its size until Dispose releases it.
        if (!ctv.RT) {
            auto texture = RenderTextureFactory::Registered().Create(
                "SceneRenderer2", static_cast<int>(size.x), static_cast<int>(size.y), 0);
            if (!texture) throw std::runtime_error("SceneRenderer2: no render texture for the capture");
            ctv.RT = texture;
            texture->SetAntiAliasing(1);
        }
        ctv.CopyRTOnce(true);
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
    }
}

void SceneRenderer2::ShowCopy(Capture& capture) {
    try {
        capture.image->SetTexture(capture.ctv->RT);
        capture.image->SetColor({1, 1, 1, 1});
        capture.image->SetMaterialFloat(kColorMask, kWriteRgb);
        capture.camera->SetEnabled(false);
        // The routine is about to end, so a later Render or Dispose has nothing to stop.
        capture.running = {};
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError(error.what());
    }
}
