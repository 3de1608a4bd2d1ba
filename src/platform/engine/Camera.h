#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ray.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RenderTexture.h"

namespace engine {

// A camera looking along its transform's +z. Screen points are pixels from the bottom-left corner of
// the screen, with z the distance in front of the camera along its forward axis. The viewport rect is
// normalised to the screen.
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera() = default;

    // The first camera that is active and enabled and whose object is tagged "MainCamera".
    static Ref<Camera> Main();
    // Active and enabled cameras, by depth (then creation order).
    static std::vector<Ref<Camera>> AllCameras();

    Rect ViewportRect() const { return viewportRect_; }
    void SetViewportRect(const Rect& rect) { viewportRect_ = rect; }
    Rect PixelRect() const;
    float Aspect() const;
    // Vertical field of view in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view height in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float NearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float FarClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
    int CullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    // The ray from the near plane through the screen point (x, y).
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
    // The world point at screen (x, y) and distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& worldPoint) const;

    // The texture the camera renders into; null renders to the screen.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

    // Renders once, enabled or not (headless: counts the render and names the frame
    // "<object name>#<render count>"), runs OnPostRender on its object's components, then hands the frame
    // to the active and enabled RenderImageHook components of its object in component order, or, when
    // there are none, copies it into the target texture.
    void Render();
    int RenderCount() const { return renderCount_; }

    std::shared_ptr<Component> Clone() const override;

private:
    glm::vec2 ScreenToViewport(const glm::vec3& screenPoint) const;
    // Half the width and height of the view at `depth` in front of the camera.
    glm::vec2 HalfExtentAt(float depth) const;
    // Camera-space point (x, y, depth) for normalised viewport coordinates at a depth.
    glm::vec3 ViewportToCamera(const glm::vec2& viewport, float depth) const;
    glm::vec3 CameraToViewport(const glm::vec3& cameraPoint) const;
    glm::vec3 ToCameraSpace(const glm::vec3& worldPoint) const;
    glm::vec3 FromCameraSpace(const glm::vec3& cameraPoint) const;
    RenderTexture& FrameImage();
    void DeliverFrame(const RenderTexture& frame);

    Rect viewportRect_{0, 0, 1, 1};
    float fieldOfView_ = 60;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000;
    int cullingMask_ = -1;
    float depth_ = 0;
    int renderCount_ = 0;
    std::shared_ptr<RenderTexture> targetTexture_;
    std::shared_ptr<RenderTexture> frameImage_;  // the frame of the last render, made on first use
};

ENGINE_REGISTER_COMPONENT(Camera, "engine.Camera")

}  // namespace engine
