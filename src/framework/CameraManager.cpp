/*
 * Keeps the main camera found last and gives each created camera a scene object of its own, which
 * is why destroying a camera destroys its whole object.
 */
#include "framework/CameraManager.h"

#include "framework/SceneObjectFactory.h"
#include "platform/engine/SceneObject.h"

engine::Ref<engine::Camera> CameraManager::MainCamera() {
    if (!_mainCamera) _mainCamera = engine::Camera::Main();
    return _mainCamera;
}

engine::Ref<engine::Camera> CameraManager::CreateCamera(const std::string& name) {
    engine::Ref<engine::SceneObject> object = SceneObjectFactory::Create(true);
    if (!object) return {};
    object->SetName(name);
    return object->AddComponent<engine::Camera>();
}

void CameraManager::DestroyCamera(const engine::Ref<engine::Camera>& camera) {
    if (camera) SceneObjectFactory::Destroy(camera->GetSceneObject());
}

void CameraManager::ReRenderAll() {
    for (const engine::Ref<engine::Camera>& camera : engine::Camera::AllCameras()) {
        // Cameras are switched on just for the manual render, then put back, so a disabled one
        // stays disabled.
        const bool wasEnabled = camera->Enabled();
        camera->SetEnabled(true);
        camera->Render();
        camera->SetEnabled(wasEnabled);
    }
}
