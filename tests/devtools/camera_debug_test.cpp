/*
 * Tests the debug window that moves and turns the room camera while its buttons are held. The
 * fixture starts a room model, gives its camera a known pose, and drives the window through
 * simulated presses with chosen frame times. Opening the window saves the camera's pose and flags,
 * switches the camera on and hides the picture of an open decorating screen; the exit button
 * undoes this. The tests therefore set up the camera and the screen before opening the window,
 * except where the late order is what they check.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/vector_angle.hpp>
#include <memory>
#include <string>
#include <vector>

#include "DebugPanelFixture.h"
#include "devtools/debug/DebugCmdExecute.h"
#include "devtools/debug/UICameraDebugController.h"
#include "framework/GameplayInfoManager.h"
#include "framework/scene/ButtonLongPress.h"
#include "game/RoomManager.h"
#include "game/RoomModelStart.h"
#include "platform/engine/Transform.h"

namespace {

// Moves are summed in floats over many frames, so the results are compared with this tolerance and
// not exactly.
constexpr float kTolerance = 1e-4f;

// The camera window over the room model's camera, turned away from the world axes, with the decorating
// screen stand-in at hand.
class CameraDebugTest : public DebugPanelFixture {
protected:
    // The rotation is tilted about all three axes, so moving along a world axis instead of the
    // camera's own would give a clearly different position.
    const glm::vec3 kStartPos{1, 2, 3};
    const glm::quat kStartRot = glm::quat(glm::radians(glm::vec3(20, 35, 5)));

    // A derived fixture passes false to open the window first and call StartRoom later in the
    // test.
    explicit CameraDebugTest(bool startRoom = true) {
        if (startRoom) StartRoom();
    }
    ~CameraDebugTest() override { room.Release(); }

    void StartRoom() {
        StartRoomModel(infos, room);
        Camera()->SetPosition(kStartPos);
        Camera()->SetRotation(kStartRot);
    }
    engine::Ref<engine::Transform> Camera() const { return room.GetCamera()->GetSceneObject()->GetTransform(); }

    static engine::Ref<UICameraDebugController> OpenWindow() {
        DebugCmdExecute::ControlCamera();
        return Manager().GetOpenedWindow<UICameraDebugController>();
    }
    static engine::Ref<engine::SceneObject> OpenScreen() {
        // Returns the picture object inside the screen, not the screen itself, or an empty
        // reference if the screen did not open.
        const auto screen =
            Manager().OpenWindow(kDecoratingScreen, UIWindowType::PopupTip, UIWindowLayer::None);
        return screen ? screen->GetTransform()->Find("RawImage")->GetSceneObject() : engine::Ref<engine::SceneObject>();
    }
    // Holds the child down for frames of the given times, then lets it go.
    void Hold(const engine::Ref<UICameraDebugController>& window, const std::string& child,
              const std::vector<float>& frameTimes) {
        const auto hold = window->GetTransform()->Find(child)->GetSceneObject()->GetComponent<ButtonLongPress>();
        // A failed ASSERT returns from Hold only; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(hold) << child;
        hold->OnPointerDown({});
        for (const float dt : frameTimes) Frames(1, dt);
        hold->OnPointerUp({});
    }
    // Uneven frame times adding up to `seconds`.
    static std::vector<float> UnevenFrames(float seconds) {
        // The pattern adds up to 0.16 s and repeats while another step still stays below the
        // target; the last frame takes the rest. For 0.2 s that is five steps (0.16), one more of
        // 0.016, then a last frame of 0.024. Movement counted per frame instead of per second
        // would miss the expected distance.
        const float pattern[] = {0.016f, 0.05f, 0.033f, 0.021f, 0.04f};
        std::vector<float> times;
        double total = 0;
        for (std::size_t i = 0; total + pattern[i % 5] < seconds; ++i) {
            times.push_back(pattern[i % 5]);
            total += pattern[i % 5];
        }
        times.push_back(static_cast<float>(seconds - total));
        return times;
    }

    GameplayInfoManager infos;
    RoomManager room;
};

TEST_F(CameraDebugTest, TheWindowOpensInTheEffectLayerAndItsTemplateHoldsItsButtons) {
    ExpectTemplateHolds(UICameraDebugController::kWindowName,
                        {"ButtonLeft", "ButtonRight", "ButtonForward", "ButtonBack", "ButtonDown", "ButtonUp",
                         "ButtonRotateLeft", "ButtonRotateRight", "ButtonExit"});
    const auto window = OpenWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->uiWindowLayer, UIWindowLayer::Effect);
    EXPECT_EQ(window->m_WindowType, UIWindowType::PopupTip);
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

TEST_F(CameraDebugTest, HoldingAMoveButtonMovesOneUnitASecondAlongTheCamerasOwnAxis) {
    const auto window = OpenWindow();
    // The axes are read before the hold, so the expected path does not depend on what the buttons
    // do to the camera.
    const glm::vec3 forward = Camera()->Forward();
    const glm::vec3 up = Camera()->Up();
    Hold(window, "ButtonForward", UnevenFrames(2.0f));
    const glm::vec3 moved = Camera()->Position() - kStartPos;
    EXPECT_NEAR(glm::length(moved - forward * 2.0f), 0, kTolerance);

    const glm::vec3 before = Camera()->Position();
    Hold(window, "ButtonDown", UnevenFrames(0.5f));
    // Moving down is minus up, so adding up * 0.5 to the shift must leave nothing.
    EXPECT_NEAR(glm::length(Camera()->Position() - before + up * 0.5f), 0, kTolerance);
}

TEST_F(CameraDebugTest, HoldingRotateRightTurnsNinetyDegreesInNineTenthsOfASecond) {
    const auto window = OpenWindow();
    const glm::vec3 right = Camera()->Right();
    const glm::vec3 up = Camera()->Up();
    Hold(window, "ButtonRotateRight", UnevenFrames(0.9f));
    // After a quarter turn to the right, forward points where right pointed before. 90 degrees in
    // 0.9 s means 100 degrees a second.
    EXPECT_NEAR(glm::length(Camera()->Forward() - right), 0, kTolerance) << "turned right about its own up axis";
    EXPECT_NEAR(glm::length(Camera()->Up() - up), 0, kTolerance);
    EXPECT_NEAR(glm::length(Camera()->Position() - kStartPos), 0, kTolerance);
}

TEST_F(CameraDebugTest, ExitPutsBackThePoseAndBothFlagsAndShowsThePictureAgain) {
    const engine::Ref<engine::SceneObject> picture = OpenScreen();
    ASSERT_TRUE(picture);
    // Both flags start off, the opposite of what the open window needs, so the test can tell
    // restoring them on exit from leaving them on.
    room.GetCamera()->SetEnabled(false);
    room.GetCamera()->GetSceneObject()->SetActive(false);

    const auto window = OpenWindow();
    EXPECT_TRUE(room.GetCamera()->Enabled());
    EXPECT_TRUE(room.GetCamera()->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(picture->ActiveSelf());
    Hold(window, "ButtonLeft", UnevenFrames(0.3f));
    Hold(window, "ButtonRotateLeft", UnevenFrames(0.2f));
    // Makes sure the camera really left its start; otherwise the pose checks after exit would pass
    // without any restoring.
    ASSERT_GT(glm::length(Camera()->Position() - kStartPos), 0.1f);

    Click(window->GetSceneObject(), "ButtonExit");
    // Compared exactly, without the tolerance: the saved pose itself must come back, not the
    // result of reversed moves.
    EXPECT_EQ(Camera()->Position(), kStartPos);
    EXPECT_EQ(Camera()->Rotation(), kStartRot);
    EXPECT_FALSE(room.GetCamera()->Enabled());
    EXPECT_FALSE(room.GetCamera()->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(picture->ActiveSelf());
    // Destroying the window completes with the next frame, after which the reference to it tests
    // as false.
    Frames(1);
    EXPECT_FALSE(window) << "closed with destroy";
}

TEST_F(CameraDebugTest, WithoutAnOpenDecoratingScreenNoPictureIsTouched) {
    const engine::Ref<engine::SceneObject> picture = OpenScreen();
    // Passing false closes the screen without destroying it, so picture can still be used below.
    ASSERT_TRUE(Manager().CloseWindow(kDecoratingScreen, false));
    const auto window = OpenWindow();
    EXPECT_TRUE(picture->ActiveSelf());
    // Switched off by hand, so that an exit which wrongly showed the picture again would be
    // noticed.
    picture->SetActive(false);
    Click(window->GetSceneObject(), "ButtonExit");
    EXPECT_FALSE(picture->ActiveSelf());
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

TEST_F(CameraDebugTest, AMissingHoldButtonIsLoggedWithTheWindowAndThePath) {
    const auto window = OpenWindow();
    EXPECT_FALSE(window->BindLongPress("Nowhere/ButtonUp", {}, [](engine::Ref<engine::SceneObject>) {}));
    // The logged path is the window's name joined to the child path, so the message tells which
    // window lacks the button.
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error,
                                       "未找到　" + window->GetSceneObject()->Name() + "/Nowhere/ButtonUp"));
}

// A room camera that appears only after the window opened: nothing was saved, so exit leaves it alone.
class LateCameraDebugTest : public CameraDebugTest {
protected:
    LateCameraDebugTest() : CameraDebugTest(false) {}
};

TEST_F(LateCameraDebugTest, ACameraThatAppearsAfterOpeningIsLeftWhereItIsOnExit) {
    const auto window = OpenWindow();
    ASSERT_TRUE(window);
    StartRoom();
    Hold(window, "ButtonUp", UnevenFrames(0.5f));
    const glm::vec3 moved = Camera()->Position();
    // At one unit a second, half a second of holding moves the camera about 0.5, well above the
    // 0.4 limit.
    EXPECT_GT(glm::length(moved - kStartPos), 0.4f) << "the moves reach the new camera";
    Click(window->GetSceneObject(), "ButtonExit");
    EXPECT_EQ(Camera()->Position(), moved);
}

}  // namespace
