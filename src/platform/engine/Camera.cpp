/*
 * Converts points between screen pixels, normalised viewport coordinates, camera space and world
 * space, and produces a camera's frames. World points go through ToCameraSpace and
 * CameraToViewport and are then scaled by PixelRect; the way back is ScreenToViewport,
 * ViewportToCamera, FromCameraSpace. Both directions share PixelRect and HalfExtentAt, so a change
 * to either helper keeps them inverse to each other. Render names a frame held in frameImage_,
 * runs the post-render hooks and passes the frame to DeliverFrame.
 */
#include "platform/engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Graphics.h"
#include "platform/engine/RenderImageHook.h"
#include "platform/engine/World.h"

namespace engine {

Ref<Camera> Camera::Main() {
    for (const auto& camera : Engine::Current().Objects().Cameras()) {
        // The active check comes first because it is false for a camera without an object, so the
        // tag is read only from an existing one.
        if (camera->IsActiveAndEnabled() && camera->GetSceneObject()->CompareTag(kMainCameraTag)) return camera;
    }
    return Ref<Camera>();
}

std::vector<Ref<Camera>> Camera::AllCameras() {
    std::vector<Ref<Camera>> cameras;
    for (const auto& camera : Engine::Current().Objects().Cameras()) {
        if (camera->IsActiveAndEnabled()) cameras.push_back(camera);
    }
    // A stable sort keeps cameras of equal depth in the order the registry lists them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->Depth() < b->Depth(); });
    return cameras;
}

// Scales the normalised rect by the current screen size: {0.5, 0, 0.5, 1} on a 1920x1080 screen
// gives {960, 0, 960, 1080}.
Rect Camera::PixelRect() const {
    const auto width = static_cast<float>(Screen::width());
    const auto height = static_cast<float>(Screen::height());
    return Rect{viewportRect_.x * width, viewportRect_.y * height, viewportRect_.width * width,
                viewportRect_.height * height};
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint) const {
    const glm::vec2 viewport = ScreenToViewport(screenPoint);
    // Unprojects the same viewport point at two depths one unit apart; the difference is the
    // direction. In orthographic mode both share x and y, so the ray runs parallel to the forward
    // axis. The z of screenPoint is ignored.
    const glm::vec3 origin = FromCameraSpace(ViewportToCamera(viewport, nearClipPlane_));
    const glm::vec3 further = FromCameraSpace(ViewportToCamera(viewport, nearClipPlane_ + 1));
    return Ray{origin, glm::normalize(further - origin)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
    const glm::vec3 viewport = WorldToViewportPoint(worldPoint);
    const Rect pixels = PixelRect();
    return glm::vec3(pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    return FromCameraSpace(ViewportToCamera(ScreenToViewport(screenPoint), screenPoint.z));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& worldPoint) const {
    return CameraToViewport(ToCameraSpace(worldPoint));
}

void Camera::Render() {
    // Counted before the frame is named, so the first frame ends in "#1".
    ++renderCount_;
    RenderTexture& frame = FrameImage();
    frame.SetContents(Name() + "#" + std::to_string(renderCount_));
    if (auto object = GetSceneObject()) Engine::Current().Objects().PostRender(*object);
    DeliverFrame(frame);
}

RenderTexture& Camera::FrameImage() {
    const Rect pixels = PixelRect();
    const int width = static_cast<int>(pixels.width);
    const int height = static_cast<int>(pixels.height);
    // The image is reused until the pixel size changes, through either the screen or the viewport
    // rect. Fractions of a pixel are cut off: 333.3 becomes 333.
    if (!frameImage_ || frameImage_->Width() != width || frameImage_->Height() != height) {
        frameImage_ = std::make_shared<RenderTexture>(width, height, 24);
    }
    return *frameImage_;
}

void Camera::DeliverFrame(const RenderTexture& frame) {
    // Hooks are gathered before any runs, so one that adds or removes components does not disturb
    // the walk over the object's list.
    std::vector<Ref<Component>> hooks;
    if (auto object = GetSceneObject()) {
        for (const auto& component : object->AllComponents()) {
            if (component && component->IsActiveAndEnabled() &&
                dynamic_cast<RenderImageHook*>(component.Get())) {
                hooks.push_back(component);
            }
        }
    }
    RenderTexture* destination = targetTexture_.get();
    if (hooks.empty()) {
        Graphics::Blit(frame, destination);
        return;
    }
    // Each hook gets the same frame and destination; one hook's output is not the next one's
    // input. With hooks present nothing is blitted here, so filling the destination is up to them.
    for (const auto& hook : hooks) {
        Component* live = hook.Get();
        if (live == nullptr) continue;
        World::CallHook(*live, "OnRenderImage",
                        [&] { dynamic_cast<RenderImageHook*>(live)->OnRenderImage(frame, destination); });
    }
}

std::shared_ptr<Component> Camera::Clone() const {
    auto copy = std::make_shared<Camera>(*this);
    // The copy still shares the target texture, but needs its own frame image, or both cameras
    // would write into one.
    copy->renderCount_ = 0;
    copy->frameImage_.reset();
    return copy;
}

glm::vec2 Camera::ScreenToViewport(const glm::vec3& screenPoint) const {
    const Rect pixels = PixelRect();
    return glm::vec2((screenPoint.x - pixels.x) / pixels.width, (screenPoint.y - pixels.y) / pixels.height);
}

// Only the perspective extent grows with depth: a field of view of 60 at depth 10 gives a half
// height of tan(30°) * 10, about 5.77. The width follows from the aspect ratio.
glm::vec2 Camera::HalfExtentAt(float depth) const {
    const float halfHeight =
        orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) / 2) * depth;
    return glm::vec2(halfHeight * Aspect(), halfHeight);
}

// Maps 0..1 to -1..1 and scales by the half extent: viewport x 0.75 with a half width of 10 gives
// 5.
glm::vec3 Camera::ViewportToCamera(const glm::vec2& viewport, float depth) const {
    return glm::vec3((viewport * 2.0f - 1.0f) * HalfExtentAt(depth), depth);
}

glm::vec3 Camera::CameraToViewport(const glm::vec3& cameraPoint) const {
    const glm::vec2 onPlane = 0.5f + glm::vec2(cameraPoint) / HalfExtentAt(cameraPoint.z) * 0.5f;
    return glm::vec3(onPlane, cameraPoint.z);
}

// Undoes FromCameraSpace in reverse order, position first and then rotation. The transform's scale
// plays no part.
glm::vec3 Camera::ToCameraSpace(const glm::vec3& worldPoint) const {
    const Ref<Transform> transform = GetTransform();
    return glm::inverse(transform->Rotation()) * (worldPoint - transform->Position());
}

glm::vec3 Camera::FromCameraSpace(const glm::vec3& cameraPoint) const {
    const Ref<Transform> transform = GetTransform();
    return transform->Position() + transform->Rotation() * cameraPoint;
}

}  // namespace engine
