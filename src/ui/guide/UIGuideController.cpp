/*
 * Lays a guide step over the screen. OnOpenWindow stores the arguments, prepares the mask
 * graphics, fits the hole to the target and then sets the bubble relative to the hole, so that
 * order matters. OpenAsMsgBox uses the same bubble without a hole and swaps the way out to the
 * skip button. Scene objects found in PrivateAwake may be absent, and the steps that use them are
 * skipped then.
 */
#include "ui/guide/UIGuideController.h"

#include <cstdint>

#include "assets/LocaleConfigManager.h"
#include "framework/utils/StringUtils.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "ui/GuideSyetem.h"
#include "ui/common/Global.h"
#include "ui/common/UIUtils.h"

namespace {

// "x,y" as whole numbers; a missing or bad part gives 0.
glm::vec3 OffsetOf(const std::string& text) {
    // "12,-40" becomes (12, -40, 0), and "12" alone becomes (12, 0, 0).
    const std::vector<int32_t> parts = StringUtils::StringToIntList(text);
    return {parts.empty() ? 0 : parts[0], parts.size() < 2 ? 0 : parts[1], 0};
}

template <class T>
T ArgOr(const UIWindowArgs& args, size_t index, T fallback) {
    const T* value = args.Get<T>(index);
    return value ? *value : fallback;
}

}  // namespace

void UIGuideController::PrivateAwake() {
    Hole = GetItem("Hole");
    // Hole, Dialogue and GuideSprite have to be found before the children that are searched for
    // under them.
    HoleImage = GetItem("HoleImage", Hole);
    Dialogue = GetItem("Dialogue");
    DialogueTxt = GetItem<engine::Text>("DialogueTxt", Dialogue);
    DialogueArrowGroup = GetItem("DialogueArrowGroup", Dialogue);
    GuideSprite = GetItem("GuideSprite");
    FingerArrow = GetItem("FingerArrow", GuideSprite);
    Circle = GetItem("Circle");
    _goClose = BindEvent("BtnClose", [self = SelfRef<UIGuideController>()](auto) {
        if (self) self->_OnClose();
    });
    SkipButton = BindEvent("SkipButton", [self = SelfRef<UIGuideController>()](auto) {
        if (self) self->_OnSkip();
    });
    if (SkipButton) SkipButton->SetActive(false);
}

void UIGuideController::OnOpenWindow(const UIWindowArgs& args) {
    _targetObj = ArgOr(args, 0, engine::Ref<engine::SceneObject>());
    _sizeChange = ArgOr(args, 1, glm::vec2(0));
    _posOffet = ArgOr(args, 2, glm::vec2(0));
    const TableGuide* row = args.Get<TableGuide>(3);
    // The row is copied, so it stays usable after the arguments are gone.
    _tableGuide = row ? std::optional<TableGuide>(*row) : std::nullopt;
    // Done even without a row, because ShowBlackBg colours the image that is set up here.
    _MakeOverlayGraphics();
    if (_goClose) _goClose->SetActive(false);
    // Without a row the hole and bubble are left alone, for OpenAsMsgBox to fill.
    if (!_tableGuide) return;
    // A window reused after a speech bubble gets its hole back.
    if (Hole) Hole->SetActive(true);
    if (SkipButton) SkipButton->SetActive(false);
    if (DialogueTxt) DialogueTxt->GetSceneObject()->SetName(std::to_string(_tableGuide->id));
    // The hole goes first, as the bubble's place is measured from it.
    _PlaceHole();
    _PlaceDialogue(*_tableGuide);
}

void UIGuideController::_MakeOverlayGraphics() {
    if (Hole) {
        // The leading :: picks the component type, since the member of the same name hides it in
        // this class.
        engine::Ref<::Hole> hole = Hole->GetComponent<::Hole>();
        if (!hole) hole = Hole->AddComponent<::Hole>();
        hole->setShowMaskGraphic(false);
    }
    // The image is kept once found, so its picture is set only at the first opening.
    if (HoleImage && !_holeImage) {
        _holeImage = HoleImage->GetComponent<::HoleImage>();
        if (!_holeImage) _holeImage = HoleImage->AddComponent<::HoleImage>();
        UIUtils::SetImage(_holeImage, kOverlayPicture);
    }
}

void UIGuideController::_PlaceHole() {
    if (!Hole || !_targetObj) return;
    const engine::Ref<engine::RectTransform> target = engine::RectTransform::Of(_targetObj);
    const engine::Ref<engine::RectTransform> hole = engine::RectTransform::Of(Hole);
    // A negative change enlarges the hole: a 200 by 100 target with (-20, -20) gives 220 by 120.
    const glm::vec2 size = target->Size() - _sizeChange;
    hole->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    hole->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
    // A position is that of the pivot, so both rectangles need the same pivot to line up. With
    // pivot x at 0, extra width grows to the right only, which _posOffet can even out.
    hole->SetPivot(target->Pivot());
    Hole->GetTransform()->SetPosition(_targetObj->GetTransform()->Position() + glm::vec3(_posOffet, 0));
}

void UIGuideController::_PlaceDialogue(const TableGuide& row) {
    if (!Dialogue) return;
    // Pad screens have their own direction and offset columns, and both must come from the same
    // set.
    const bool pad = Global::IsPadScreen();
    const int direction = pad ? row.DesDirectionPad : row.DesDirection;
    // Direction 0 means a step without a bubble; its text and arrows are then left as they were.
    Dialogue->SetActive(direction != 0);
    if (direction == 0) return;
    if (DialogueTxt)
        DialogueTxt->SetText(LocaleConfigManager::Registered().GetLocalizedString("&key." + row.DesTxt));
    // Local positions are added here, so the bubble and the hole must share one parent space.
    const glm::vec3 holePosition = Hole ? Hole->GetTransform()->LocalPosition() : glm::vec3(0);
    Dialogue->GetTransform()->SetLocalPosition(holePosition +
                                               OffsetOf(pad ? row.DesOffsetPad : row.DesOffset));
    _ShowArrows(direction);
}

void UIGuideController::_ShowArrows(int direction) {
    if (!DialogueArrowGroup) return;
    const std::string number = std::to_string(direction);
    const engine::Ref<engine::Transform> group = DialogueArrowGroup->GetTransform();
    for (int index = 0; index < group->ChildCount(); ++index) {
        const engine::Ref<engine::SceneObject> arrow = group->GetChild(index)->GetSceneObject();
        // The number may stand anywhere in the name: direction 1 also matches a name with 12 in
        // it, so arrow names must not contain another direction's number.
        arrow->SetActive(arrow->Name().find(number) != std::string::npos);
    }
}

void UIGuideController::ShowBlackBg(bool show) {
    // The colour stays white and only the alpha changes, from 100/255 dimmed to 1/255 clear.
    if (_holeImage) _holeImage->SetColor({1, 1, 1, show ? kDimmedAlpha : kClearAlpha});
    if (!Circle) return;
    Circle->SetActive(!show);
    // The circle does not take over the target's pivot as the hole does, so it is placed at the
    // computed centre.
    if (!show && _targetObj)
        Circle->GetTransform()->SetPosition(GetCentralPos(_targetObj) + glm::vec3(_posOffet, 0));
}

glm::vec3 UIGuideController::GetCentralPos(const engine::Ref<engine::SceneObject>& obj) {
    if (!obj) return glm::vec3(0);
    const engine::Ref<engine::RectTransform> rect = engine::RectTransform::Of(obj);
    const glm::vec2 size = rect->Size();
    const glm::vec2 pivot = rect->Pivot();
    // With pivot (0, 0), size 200 by 100 and position (50, 50), the centre is (150, 100).
    return obj->GetTransform()->Position() -
           glm::vec3((pivot.x - 0.5f) * size.x, (pivot.y - 0.5f) * size.y, 0);
}

void UIGuideController::SetFingerArrow(const std::vector<glm::vec2>& points) {
    if (!FingerArrow || !GuideSprite) return;
    for (const glm::vec2& point : points) {
        // Each call adds new clones under GuideSprite and leaves those of earlier calls in place.
        const engine::Ref<engine::SceneObject> arrow =
            engine::Instantiate(FingerArrow, GuideSprite->GetTransform(), false);
        const engine::Ref<engine::Transform> transform = arrow->GetTransform();
        transform->SetPosition({point.x, point.y, 0});
        // The world position fixes x and y; clearing the local z then puts the arrow into its
        // parent's plane.
        const glm::vec3 local = transform->LocalPosition();
        transform->SetLocalPosition({local.x, local.y, 0});
        arrow->SetActive(true);
    }
}

void UIGuideController::OpenAsMsgBox(const std::string& content, int ArrawDirection,
                                     const engine::Ref<engine::SceneObject>& offsetTarget,
                                     const glm::vec3& offsetValue, Callback closeRecall) {
    if (Hole) Hole->SetActive(false);
    if (Dialogue) {
        Dialogue->SetActive(true);
        // Without an offset target the offset counts from the parent's origin.
        const glm::vec3 base = offsetTarget ? offsetTarget->GetTransform()->LocalPosition() : glm::vec3(0);
        Dialogue->GetTransform()->SetLocalPosition(base + offsetValue);
    }
    // The content is looked up as given, while table texts get their "&key." prefix in
    // _PlaceDialogue.
    if (DialogueTxt) DialogueTxt->SetText(LocaleConfigManager::Registered().GetLocalizedString(content));
    _ShowArrows(ArrawDirection);
    _closeRecall = std::move(closeRecall);
    if (SkipButton) SkipButton->SetActive(true);
    ShowBlackBg(true);
}

engine::Routine UIGuideController::_CoShowCloseButton(float waitTime) {
    co_await engine::Seconds{waitTime};
    // OnOpenWindow hides this button at each opening, so the wait has to end after that to have an
    // effect.
    if (_goClose) _goClose->SetActive(true);
}

void UIGuideController::_OnClose() {
    // An overlay without a row counts as finishing; only the one excepted guide closes without
    // reporting the click.
    const bool finishes = !_tableGuide || _tableGuide->id != kUnfinishedOnCloseGuide;
    if (finishes && GlobalSystem<GuideSyetem>::Instance)
        GlobalSystem<GuideSyetem>::Instance->Guide_Click(nullptr);
    CloseWindowWithinUIMgr(true);
}

void UIGuideController::_OnSkip() {
    // Copied because the callback may store a new one through OpenAsMsgBox while it runs.
    const Callback recall = _closeRecall;
    if (recall) recall();
    CloseWindowWithinUIMgr(true);
}
