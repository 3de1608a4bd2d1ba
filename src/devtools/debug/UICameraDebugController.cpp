/*
 * Lets the user steer the room camera by holding buttons and restores it on exit. PrivateAwake
 * saves the camera's state before changing it, hides the room picture and then connects the
 * buttons. From then on a held button reaches _Move or _Turn through its press callback. The
 * camera is looked up again for each step, so a step without a camera is simply skipped. Only
 * _Exit applies the saved values.
 */
#include "devtools/debug/UICameraDebugController.h"

#include <utility>

#include "framework/scene/ButtonLongPress.h"
#include "game/RoomManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RawImage.h"
#include "ui/window/UIManager.h"

namespace {

constexpr const char* kDecoratingScreen = "UIInHomeBottom";
constexpr const char* kRoomPicture = "RawImage";

}  // namespace

void UICameraDebugController::PrivateAwake() {
    _SaveAndPrepareCamera();
    _ShowRoomPicture(false);
    _BindMoves();
    BindEvent("ButtonExit", [this](engine::Ref<engine::SceneObject>) { _Exit(); });
}

void UICameraDebugController::_SaveAndPrepareCamera() {
    const engine::Ref<engine::Camera> camera = _RoomCamera();
    if (!camera) return;
    const engine::Ref<engine::SceneObject> object = camera->GetSceneObject();
    const engine::Ref<engine::Transform> transform = object->GetTransform();
    // Both flags are read before the calls below switch the object and the camera on; read
    // afterwards, they would no longer show the state to restore.
    _cameraActive = object->ActiveSelf();
    _cameraEnable = camera->Enabled();
    _cameraPos = transform->Position();
    _cameraRot = transform->Rotation();
    // Marks the four values as real. Without it, a camera that appeared after the window was
    // created would be sent to the origin by the defaults on exit.
    _saved = true;
    object->SetActive(true);
    camera->SetEnabled(true);
}

void UICameraDebugController::_BindMoves() {
    // The lambdas read deltaTime on each press call, not while binding, so the speed does not
    // depend on the frame rate. In a frame of 0.02 seconds a move covers 0.02 units and a turn 2
    // degrees.
    const auto move = [](glm::vec3 direction) {
        return [direction](engine::Ref<engine::SceneObject>) {
            _Move(direction * (kMoveSpeed * engine::Time::deltaTime()));
        };
    };
    const auto turn = [](float sign) {
        return [sign](engine::Ref<engine::SceneObject>) { _Turn(sign * kTurnSpeed * engine::Time::deltaTime()); };
    };
    BindLongPress("ButtonLeft", {}, move({-1, 0, 0}));
    BindLongPress("ButtonRight", {}, move({1, 0, 0}));
    BindLongPress("ButtonForward", {}, move({0, 0, 1}));
    BindLongPress("ButtonBack", {}, move({0, 0, -1}));
    BindLongPress("ButtonDown", {}, move({0, -1, 0}));
    BindLongPress("ButtonUp", {}, move({0, 1, 0}));
    BindLongPress("ButtonRotateLeft", {}, turn(-1));
    BindLongPress("ButtonRotateRight", {}, turn(1));
}

engine::Ref<engine::SceneObject> UICameraDebugController::BindLongPress(const std::string& target,
                                                                        const engine::Ref<engine::SceneObject>& par,
                                                                        HoldAction action) {
    const engine::Ref<engine::SceneObject> child = FindObj(target, par);
    if (!child) {
        const engine::Ref<engine::SceneObject> own = GetSceneObject();
        engine::Log::Error("未找到　" + (own ? own->Name() : std::string()) + "/" + target);
        return {};
    }
    // A child without ButtonLongPress is still returned, but its action is never called and
    // nothing is logged.
    if (const engine::Ref<ButtonLongPress> hold = child->GetComponent<ButtonLongPress>()) {
        hold->onPress.Add([child, action = std::move(action)] { action(child); }, child);
    }
    return child;
}

void UICameraDebugController::_Exit() {
    const engine::Ref<engine::Camera> camera = _RoomCamera();
    // Only the camera part depends on a saved state; the picture is shown again and the window
    // closed in either case.
    if (camera && _saved) {
        const engine::Ref<engine::SceneObject> object = camera->GetSceneObject();
        object->GetTransform()->SetPosition(_cameraPos);
        object->GetTransform()->SetRotation(_cameraRot);
        object->SetActive(_cameraActive);
        camera->SetEnabled(_cameraEnable);
    }
    _ShowRoomPicture(true);
    CloseWindowWithinUIMgr(true);
}

void UICameraDebugController::_Move(const glm::vec3& delta) {
    const engine::Ref<engine::Camera> camera = _RoomCamera();
    if (!camera) return;
    const engine::Ref<engine::Transform> transform = camera->GetSceneObject()->GetTransform();
    // The delta is in camera axes and the position in world space, so the delta is rotated before
    // the sum. A camera that looks downwards therefore sinks when moved forward.
    transform->SetPosition(transform->Position() + transform->TransformDirection(delta));
}

void UICameraDebugController::_Turn(float degrees) {
    const engine::Ref<engine::Camera> camera = _RoomCamera();
    if (!camera) return;
    const engine::Ref<engine::Transform> transform = camera->GetSceneObject()->GetTransform();
    // Multiplying on the right turns about the camera's own up axis; on the left it would be the
    // world's, which differs once the camera is tilted. angleAxis expects radians, hence the
    // conversion.
    transform->SetRotation(transform->Rotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

void UICameraDebugController::_ShowRoomPicture(bool show) {
    const engine::Ref<UIWindow> screen = UIManager::Instance()->GetUIWindow<UIWindow>(kDecoratingScreen);
    if (!screen || !screen->mIsOpen) return;
    const engine::Ref<engine::SceneObject> picture = screen->FindObj(kRoomPicture);
    // Requiring a RawImage component leaves a child that merely shares the name untouched.
    if (picture && picture->GetComponent<engine::RawImage>()) picture->SetActive(show);
}

engine::Ref<engine::Camera> UICameraDebugController::_RoomCamera() {
    // Gives a null Ref while no RoomManager exists, which is why callers test the result before
    // using it.
    return RoomManager::Instance ? RoomManager::Instance->GetCamera() : engine::Ref<engine::Camera>();
}
