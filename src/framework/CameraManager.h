#pragma once

#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Ref.h"

// The main camera, camera creation and destruction, and re-rendering every camera once. Main thread only.
class CameraManager {
public:
    // The engine's main camera, looked up again whenever the one kept is missing.
    static engine::Ref<engine::Camera> MainCamera();
    // A new object kept across scene loads, named `name`, carrying a new camera.
    static engine::Ref<engine::Camera> CreateCamera(const std::string& name);
    static void DestroyCamera(const engine::Ref<engine::Camera>& camera);
    // Renders every camera once, enabled or not, leaving its enabled state as it was.
    static void ReRenderAll();

private:
    static inline engine::Ref<engine::Camera> _mainCamera;
};
