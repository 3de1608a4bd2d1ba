#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/render/SceneRenderer.h"
#include "home/home_common.pb.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHandle.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/decorate/markers/UIBubble.h"
#include "screens/forcegraph/BubbleFDG.h"
#include "ui/lobby/UIAwardItem.h"
#include "ui/window/UIWindowController.h"

// The commit result "UICongratsPanel": a still picture of the committed room with an experience bubble
// over every placed item, the design's experience, the level bar counting up over 2 s from the player's
// experience before the commit across level thresholds, and the room's rewards. Claiming (plainly or
// through a rewarded video) flies the rewards to the lobby bars, closes the panel and the decorating
// screen and unloads the room; share hands a picture of the room viewport to the share sheet.
class UICongratsPanelController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UICongratsPanel";
    static constexpr float kExpAnimTime = 2.0f;
    static constexpr float kBubbleScale = 0.8f;
    static constexpr float kBubbleInterval = 0.1f;
    static constexpr float kAnimatorDelay = 1.0f;
    static constexpr float kRenderTime = 0.1f;

    UICongratsPanelController();
    ~UICongratsPanelController() override;

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;

    void _OnButtonClaim(bool showAds);
    void PlayAwardAnim(bool showAds);
    void ExitRoom(bool showAds);
    void _OnButtonShare(engine::Ref<engine::SceneObject> button);
    void _OnFDGSetPosition(UIFDGNode::UIFDGNodeType type, int id, const forcegraph::AbstractVector& position);
    void OpenPigBank();

    engine::Ref<engine::RawImage> _imgRoom;
    engine::Ref<engine::Text> _txtExp;
    engine::Ref<engine::Slider> _sliderExp;
    engine::Ref<engine::Text> _txtSliderName;
    engine::Ref<engine::Text> _txtSliderValue;
    engine::Ref<engine::SceneObject> _awardGrid;
    engine::Ref<engine::SceneObject> _goAwardItemTempl;
    engine::Ref<engine::RectTransform> _panelRect;
    std::vector<engine::Ref<engine::SceneObject>> _blueBubbleTemplates;
    std::vector<engine::Ref<engine::SceneObject>> _redBubbleTemplates;
    std::unordered_map<int32_t, std::unique_ptr<UIBubble>> _bubbles;
    std::vector<std::unique_ptr<UIAwardItem>> _uiAwardItems;
    engine::RoutineHandle _coPlayExpIncrease;
    std::unique_ptr<BubbleFDG> _bubbleFdg;
    bool _needSimulateBubble = false;
    engine::Ref<engine::SceneObject> _goHasAds;
    engine::Ref<engine::SceneObject> _goNotHasAds;
    engine::Ref<engine::Animator> _animatorBubblesContainer;
    uint32_t _roomId = 0;
    engine::Ref<engine::Text> _txtWatchAds;
    std::unique_ptr<SceneRenderer> _sceneRenderer;
    engine::Ref<engine::Camera> _camera;
    // The bubbles in creation order, as handed to the layout.
    std::vector<const UIFDGNode*> _needSimulateFDGNode;

protected:
    void OnFrame(float dt) override;
    void OnDestroy() override;

private:
    void _FindReferences(const engine::Ref<engine::SceneObject>& content);
    void _CollectTemplates(const engine::Ref<engine::SceneObject>& content);
    void _BindButtons(const engine::Ref<engine::SceneObject>& content);
    void _SetVideoLabel();
    void _ChooseButtonGroup();
    void _CreateCamera();
    void _ShowGuides();
    void _SetData(const RoomRecord& record);
    void _SetAwards();
    void _SetLevelBar(uint32_t level, uint64_t exp);
    engine::Routine _CoPlayExpIncrease(float animTime, uint32_t currentLevel, uint64_t currentExp,
                                       uint64_t gainExp);
    void _RebuildBubbles(const google::protobuf::RepeatedPtrField<RoomRecord::RoomItem>& roomItems);
    engine::Routine CreateAllBubbles(std::vector<RoomRecord::RoomItem> roomItems);
    engine::Ref<engine::SceneObject> _GetBubbleTemplate(const RoomNode& node) const;
    std::unique_ptr<UIBubble> _CreateBubble(const RoomNode& node);
    glm::vec3 _PlaceOf(int32_t nodeId) const;
    void _OnButtonWatchVideo();
    // Leaves the open decorating screen: it closes and the lobby bars come back.
    void _ExitHome();
    engine::Routine _CoShare();
};

ENGINE_REGISTER_COMPONENT(UICongratsPanelController, "UICongratsPanelController")
