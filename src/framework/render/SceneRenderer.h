#pragma once

#include <memory>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/RoutineHandle.h"
#include "platform/ui/RawImage.h"

// Renders a camera into a pooled texture that an image shows, and switches the camera off a given time
// after each Render. Failures go to the debug log. Main thread only.
class SceneRenderer {
public:
    SceneRenderer(const std::string& name, engine::Ref<engine::Camera> camera,
                  engine::Ref<engine::RawImage> image);
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Enables and renders the camera now, then disables it after `time` seconds of game time.
    void Render(float time);
    // Detaches the texture from camera and image and gives it back; a running switch-off still ends.
    void Dispose();

private:
    static engine::Routine SwitchOff(float time, engine::Ref<engine::Camera> camera,
                                     std::shared_ptr<engine::RoutineHandle> running);

    engine::Ref<engine::Camera> _camera;
    std::shared_ptr<engine::RoutineHandle> _coRender = std::make_shared<engine::RoutineHandle>();
    std::shared_ptr<engine::RenderTexture> _rt;
    engine::Ref<engine::RawImage> _image;
};
