#pragma once

#include <memory>
#include <optional>

#include "platform/crypto/Bytes.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Texture2D.h"

// Renders a camera once and gives the picture as JPEG bytes. Main thread only.
class PhotoGrapher {
public:
    // Throws std::invalid_argument when the camera is missing or has no target texture.
    explicit PhotoGrapher(engine::Ref<engine::Camera> camera);

    // JPEG (quality 75) of one frame of the camera's target; nullopt on failure (debug log). The active
    // render target and the camera object's active flag are put back.
    std::optional<engine::crypto::Bytes> CamCapture();

private:
    engine::Ref<engine::Camera> _camera;
    std::shared_ptr<engine::Texture2D> _image;
};
