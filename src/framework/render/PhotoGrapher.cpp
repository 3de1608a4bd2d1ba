/*
 * Takes a picture by making the camera's target active, rendering by hand, reading the pixels into
 * one reused texture and encoding that. TargetOf checks the camera at construction and again at
 * each capture, and CaptureScope restores the changed state even when a step throws.
 */
#include "framework/render/PhotoGrapher.h"

#include <exception>
#include <stdexcept>

#include "framework/DebugUtil.h"
#include "platform/engine/SceneObject.h"

namespace {

// Puts back the active render target and an object's active flag when the capture ends.
class CaptureScope {
public:
    // Members are initialised in declaration order, so _wasActive reads the filled _object; the
    // parameter has been moved from by then.
    explicit CaptureScope(engine::Ref<engine::SceneObject> object)
        : _target(engine::RenderTexture::Active()),
          _object(std::move(object)),
          _wasActive(_object->ActiveSelf()) {}
    ~CaptureScope() {
        engine::RenderTexture::SetActive(_target);
        // The object may have been destroyed during the capture.
        if (_object) _object->SetActive(_wasActive);
    }
    CaptureScope(const CaptureScope&) = delete;
    CaptureScope& operator=(const CaptureScope&) = delete;

private:
    std::shared_ptr<engine::RenderTexture> _target;
    engine::Ref<engine::SceneObject> _object;
    bool _wasActive;
};

std::shared_ptr<engine::RenderTexture> TargetOf(const engine::Ref<engine::Camera>& camera) {
    if (!camera || !camera->TargetTexture()) {
        throw std::invalid_argument("PhotoGrapher needs a camera with a target texture");
    }
    return camera->TargetTexture();
}

}  // namespace

PhotoGrapher::PhotoGrapher(engine::Ref<engine::Camera> camera) : _camera(std::move(camera)) {
    const auto target = TargetOf(_camera);
    _image = std::make_shared<engine::Texture2D>(target->Width(), target->Height(),
                                                 engine::TextureFormat::RGB24, false);
}

std::optional<engine::crypto::Bytes> PhotoGrapher::CamCapture() {
    try {
        const auto target = TargetOf(_camera);
        // Must come before the two SetActive calls, since it records the state they change.
        CaptureScope scope(_camera->GetSceneObject());
        engine::RenderTexture::SetActive(target);
        _camera->GetSceneObject()->SetActive(true);
        _camera->Render();
        _image->ReadPixels(
            engine::Rect{0, 0, static_cast<float>(target->Width()), static_cast<float>(target->Height())}, 0,
            0);
        _image->Apply();
        return _image->EncodeToJPG();
    } catch (const std::exception& error) {
        // Unwinding has already run the scope's destructor here, so the old state is back before
        // the error is logged.
        MirelSDK::DebugUtil::LogError(error.what());
        return std::nullopt;
    }
}
