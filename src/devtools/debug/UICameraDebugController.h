#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "ui/window/UIWindowController.h"

// The camera debug window "UICameraDebug" (popup tip, layer Effect): flies the room camera through the
// loaded room. Creating it saves the camera's pose and flags, switches the camera on and hides the
// decorating screen's room picture; eight hold buttons move it 1 unit a second along its own axes or turn
// it 100 degrees a second about its own up axis; "ButtonExit" puts everything back and closes. Closed in
// any other way, the window leaves the camera where it is and the picture hidden.
class UICameraDebugController : public UIWindowController {
public:
    using HoldAction = std::function<void(engine::Ref<engine::SceneObject>)>;

    static constexpr const char* kWindowName = "UICameraDebug";
    static constexpr float kMoveSpeed = 1.0f;
    static constexpr float kTurnSpeed = 100.0f;

    // The room camera as the window found it; meaningful only when `_saved`.
    bool _cameraActive = false;
    bool _cameraEnable = false;
    glm::vec3 _cameraPos{0, 0, 0};
    glm::quat _cameraRot{1, 0, 0, 0};
    bool _saved = false;

    void PrivateAwake() override;

    // The child at `target` under `par`; each press frame of its hold behaviour calls `action` with it.
    // A missing child is logged and gives null.
    engine::Ref<engine::SceneObject> BindLongPress(const std::string& target, const engine::Ref<engine::SceneObject>& par,
                                                   HoldAction action);

private:
    void _SaveAndPrepareCamera();
    void _BindMoves();
    void _Exit();
    // Moves the room camera by `delta` in its own space, when there is one.
    static void _Move(const glm::vec3& delta);
    // Turns the room camera about its own up axis, when there is one.
    static void _Turn(float degrees);
    // The decorating screen's room picture, shown or hidden, while the screen is open.
    static void _ShowRoomPicture(bool show);
    static engine::Ref<engine::Camera> _RoomCamera();
};

ENGINE_REGISTER_COMPONENT(UICameraDebugController, "UICameraDebugController")
