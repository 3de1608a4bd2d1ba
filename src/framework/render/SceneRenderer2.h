#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "framework/render/CameraTextureVisitor.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineHandle.h"
#include "platform/ui/RawImage.h"

// Keeps a camera's normal output and copies one of its frames, `time` seconds after Render, into a
// texture that an image then shows. Failures go to the debug log. Main thread only.
class SceneRenderer2 {
public:
    // The room view's viewport size (RoomView.GetViewportRectSize), filled by the room layer.
    static void SetViewportSizeProvider(std::function<glm::vec2()> provider);

    SceneRenderer2(const std::string& name, engine::Ref<engine::Camera> camera,
                   engine::Ref<engine::RawImage> image);
    SceneRenderer2(const SceneRenderer2&) = delete;
    SceneRenderer2& operator=(const SceneRenderer2&) = delete;

    // Starts a capture; a capture still running starts over.
    void Render(float time);
    void Dispose();

private:
    // What the capture routine works on; shared so the routine never reaches into the renderer.
    struct Capture {
        engine::Ref<engine::Camera> camera;
        engine::Ref<CameraTextureVisitor> ctv;
        engine::Ref<engine::RawImage> image;
        engine::RoutineHandle running;
    };

    static engine::Routine CaptureOnce(float time, std::shared_ptr<Capture> capture);
    static void ArmCopy(Capture& capture);
    static void ShowCopy(Capture& capture);

    static inline std::function<glm::vec2()> s_viewportSize;

    engine::Ref<engine::Camera> _camera;
    std::shared_ptr<Capture> _coRender = std::make_shared<Capture>();
    engine::Ref<CameraTextureVisitor> _ctv;
    engine::Ref<engine::RawImage> _image;
};
