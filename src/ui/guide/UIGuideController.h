#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "assets/tables/rows/TableGuide.h"
#include "framework/hole/Hole.h"
#include "framework/hole/HoleImage.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"
#include "ui/window/UIWindowController.h"

// The tutorial overlay "UIGuide": a dimmed layer with a hole over the target (taps inside the hole reach
// the target), a speech bubble with its arrows beside the hole, an optional tap circle and finger arrows.
// Its arguments: [0] the target object, [1] the hole's size change (2D, subtracted), [2] the hole's
// offset (2D), [3] the guide row; missing ones keep their defaults. Also a plain speech bubble without
// hole (OpenAsMsgBox) that its skip button closes.
class UIGuideController : public UIWindowController {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kWindowName = "UIGuide";
    static constexpr const char* kOverlayPicture = "ui_public_pic_black";
    // The guide whose close button does not finish it.
    static constexpr int kUnfinishedOnCloseGuide = 9015;
    static constexpr float kDimmedAlpha = 100.0f / 255.0f;
    // Invisible, yet it still takes the taps outside the hole.
    static constexpr float kClearAlpha = 1.0f / 255.0f;

    std::optional<TableGuide> _tableGuide;
    engine::Ref<engine::SceneObject> _targetObj;
    glm::vec2 _sizeChange{0, 0};
    glm::vec2 _posOffet{0, 0};
    engine::Ref<engine::SceneObject> Hole;
    engine::Ref<engine::SceneObject> HoleImage;
    engine::Ref<engine::SceneObject> Dialogue;
    engine::Ref<engine::Text> DialogueTxt;
    engine::Ref<engine::SceneObject> DialogueArrowGroup;
    engine::Ref<engine::SceneObject> GuideSprite;
    engine::Ref<engine::SceneObject> FingerArrow;
    engine::Ref<::HoleImage> _holeImage;
    engine::Ref<engine::SceneObject> Circle;
    engine::Ref<engine::SceneObject> SkipButton;
    engine::Ref<engine::SceneObject> _goClose;

    void OnOpenWindow(const UIWindowArgs& args) override;
    void PrivateAwake() override;

    // The bubble alone at offsetTarget's local position plus the offset; the skip button calls
    // closeRecall, then closes the overlay with destroy.
    void OpenAsMsgBox(const std::string& content, int ArrawDirection,
                      const engine::Ref<engine::SceneObject>& offsetTarget, const glm::vec3& offsetValue,
                      Callback closeRecall);
    // Dimmed without a tap circle (true), or clear with the tap circle on the target (false).
    void ShowBlackBg(bool show);
    // A finger arrow at each world point.
    void SetFingerArrow(const std::vector<glm::vec2>& points);
    // The centre of the object's rectangle in world space.
    static glm::vec3 GetCentralPos(const engine::Ref<engine::SceneObject>& obj);
    // Shows the close button after waitTime seconds.
    engine::Routine _CoShowCloseButton(float waitTime);

private:
    void _MakeOverlayGraphics();
    void _PlaceHole();
    void _PlaceDialogue(const TableGuide& row);
    void _ShowArrows(int direction);
    void _OnClose();
    void _OnSkip();

    Callback _closeRecall;
};

ENGINE_REGISTER_COMPONENT(UIGuideController, "UIGuideController")
