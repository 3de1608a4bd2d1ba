#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "assets/version/OrderedMap.h"
#include "framework/render/SceneRenderer2.h"
#include "framework/scene/UISceneObjectWrapper.h"
#include "game/RoomManager.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/EventToken.h"
#include "platform/engine/Routine.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TweenAnimation.h"
#include "screens/decorate/markers/UIAdsMark.h"
#include "screens/decorate/markers/UIBubble.h"
#include "screens/decorate/markers/UIMarkNotOwned.h"
#include "screens/forcegraph/BubbleFDG.h"
#include "screens/picker/SetChangeShopOrBag.h"
#include "ui/window/UIWindowController.h"

class ItemBase;

// The decorating screen "UIInHomeBottom": the loaded room as a still picture captured after every
// change, a marker over each node that needs attention (bubbles over empty nodes, marks over unbought and
// advert items, loading marks) spread apart by the bubble layout, taps on bubbles and placed items that
// open the item picker, the task panel with the submit buttons, and leaving the room. Node changes of
// one frame cost one layout, one capture and one task refresh in the next. The refresh and submit
// routines run on the routine host; the bubble jumps on this window. Main thread only.
class UIInHomeBottomController : public UIWindowController, public engine::PointerClickHandler {
public:
    static constexpr const char* kWindowName = "UIInHomeBottom";
    static constexpr float kJumpInterval = 8.0f;
    static constexpr float kRenderDelay = 0.3f;
    static constexpr float kMarkerMoveTime = 1.0f;
    static constexpr float kTapDistance = 100.0f;
    static constexpr int kTapDepth = 6;
    static constexpr const char* kJump = "Jump";

    // The mark over a node whose item model is still loading; not laid out.
    class BubbleLoading : public UISceneObjectWrapper {
    public:
        BubbleLoading(int nodeId, engine::Ref<engine::SceneObject> sceneObject);
        float Size() const;
        int GetNodeId() const { return _nodeId; }

    private:
        int _nodeId;
        engine::Ref<engine::RectTransform> _goRect;
    };

    // One line of the task panel.
    class TaskItem : public UISceneObjectWrapper {
    public:
        explicit TaskItem(engine::Ref<engine::SceneObject> sceneObject);
        void SetText(const std::string& text);
        void SetFinish(bool finished);

    private:
        engine::Ref<engine::Text> _textMsg;
        engine::Ref<engine::SceneObject> _goFinished;
    };

    engine::Ref<engine::RawImage> _roomImg;
    engine::Ref<engine::RectTransform> _roomImgRect;
    engine::Ref<engine::RectTransform> _panelRect;
    engine::Ref<engine::RectTransform> _bottomRect;
    std::unique_ptr<SceneRenderer2> _sceneRenderer;
    engine::Ref<engine::Camera> _camera;
    std::vector<engine::Ref<engine::SceneObject>> _blueBubbleTemplates;
    std::vector<engine::Ref<engine::SceneObject>> _redBubbleTemplates;
    engine::Ref<engine::SceneObject> _redPlusTemplate;
    engine::Ref<engine::SceneObject> _markNotOwnedTemplate;
    engine::Ref<engine::SceneObject> _bubbleLoadingTemplate;
    engine::Ref<engine::SceneObject> _adsMarksTemplate;
    engine::Ref<engine::SceneObject> _goFloat;
    int32_t _selectedNodeId = 0;
    int32_t _selectedItemUnitId = 0;
    OrderedMap<std::unique_ptr<UIBubble>, int32_t> _bubbles;
    OrderedMap<std::unique_ptr<UIMarkNotOwned>, int32_t> _markNotOwned;
    OrderedMap<std::unique_ptr<BubbleLoading>, int32_t> _bubbleLoading;
    OrderedMap<std::unique_ptr<UIAdsMark>, int32_t> _adsMarks;
    bool _needSimulateBubbleAndMarkPos = false;
    bool _needRender = false;
    bool _needUpdateRoomInfo = false;
    BubbleFDG _bubbleFdg;
    std::vector<const UIFDGNode*> _needSimulateFDGNode;
    float _triggerNowTime = 0;
    engine::Ref<engine::SceneObject> _goTaskTempl;
    std::unique_ptr<TaskItem> _taskItemNecessary;
    std::unique_ptr<TaskItem> _taskItemOpt;
    engine::Ref<engine::SceneObject> _msgUI;
    engine::Ref<engine::SceneObject> _goCommit;
    engine::Ref<engine::SceneObject> _goCommit2;
    engine::Ref<engine::SceneObject> _submitGuide;
    engine::Ref<engine::SceneObject> _goTips;
    engine::Ref<engine::TweenAnimation> _animCommit2;
    engine::Ref<engine::SceneObject> SelectUI;
    engine::Ref<engine::SceneObject> RawImage;
    engine::Ref<engine::BoxCollider> _boxCollider;
    std::unique_ptr<SetChangeShopOrBag> _setChangeShopOrBag;
    std::map<int32_t, int32_t> _dicRoomCachedGoods;
    // Set once the picker's cell has shown the purchase tip of the second tutorial room.
    bool hasPopedGuideTips = false;

    UIInHomeBottomController();
    ~UIInHomeBottomController() override;

    void OnOpenWindow(const UIWindowArgs&) override {}
    void PrivateAwake() override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;

    void OnRoomChange();
    void OnRoomNodeChanged(const std::set<int32_t>& ids);
    // Reports the room exit, saves the room to the server and leaves the screen.
    void GiveUp();
    // Destroys the screen and brings the lobby bars back; the room stays loaded.
    void ExitHome();
    // Starts the submit road: the cost check, the unbought previews one by one, the commit page.
    void TryBuyItemOneByOne();
    bool HasNecessaryBubble() const;
    // Lists the items of the node's type in the picker; a type below 1 only hides the picker panel.
    void SetShop(uint32_t roomId, int32_t nodeId, int32_t typeId, int32_t itemId,
                 engine::Ref<engine::BoxCollider> box);
    engine::Ref<engine::SceneObject> GetBubbleObjByGuideId(int guideId) const;
    void AnyItemClick(ItemBase& cell);
    // Reports the picked item of a tutorial node.
    void SetSelectItemBI(ItemBase& cell) const;
    // Places the item on the selected node.
    void _OnClickShopItem(int32_t itemId);
    // The picker's per-frame work.
    void _DoUpdate();
    // The plus sign's template, the same for every node type.
    engine::Ref<engine::SceneObject> _GetPlusTemplate(int32_t nodeType) const;
    // A screen position in the marker layer: divided by the canvas scale.
    glm::vec3 _ScreenPos2DesignImgViewportPos(glm::vec2 viewportSize, glm::vec3 screenPosition) const;
    // Both do nothing: the bubble guides are offered by SetBubbleGuide and bubbles are read from _bubbles.
    void SetClickBubbleGuide() {}
    UIBubble* GetBubbleByNodeId(int) const { return nullptr; }
    engine::Ref<engine::RawImage> GetRoomImg() const { return _roomImg; }
    void SetCachedGoods(int32_t goodsId, int controlType);

    // The marker rebuilds, whole or per node; a record is the node's placed item or null.
    void _RebuildBubbles();
    void _RebuildOneBubble(int32_t nodeId);
    void _RebuildMarks();
    void _RebuildOneMark(int32_t nodeId, const RoomManager::ItemData* record);
    void _RebuildBubbleLoading();
    void _RebuildOneBubbleLoading(int32_t nodeId, const RoomManager::ItemData* record);
    void _RebuildAdsMarks();
    void _RebuildOneAdsMark(int32_t nodeId, const RoomManager::ItemData* record);
    std::unique_ptr<UIBubble> _CreateBubble(int32_t nodeId, const RoomManager::NodeShowStatus& status);
    engine::Ref<engine::SceneObject> _GetBubbleTemplate(const RoomNode& cfg) const;
    void SetBubbleGuide();
    // The node's screen position in the marker layer: divided by the canvas scale.
    glm::vec3 _DesignImgViewportPos2DesignPanelPos(glm::vec2 viewportSize, glm::vec3 position) const;
    void _OnFDGSetPosition(UIFDGNode::UIFDGNodeType type, int nodeId, const forcegraph::AbstractVector& position);
    void _UpdateRoomInfoUI();

    // Frame-stepped routines hosted by this window.
    static engine::Routine BubbleJump(engine::Ref<UIInHomeBottomController> self);
    static engine::Routine WaitTime(float times, std::function<void()> recall);
    static engine::Routine WaitOneFrame(std::function<void()> recall);
    // One run of the submit road, on the routine host.
    static engine::Routine _CoBuyItemOnCommit();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame(float deltaTime) override;
    void OnDestroy() override;

private:
    template <class Mark>
    using MarkMap = OrderedMap<std::unique_ptr<Mark>, int32_t>;

    void _FindTemplates();
    void _InitRoomInfo();
    void _InitShop();
    void ChangeRectByResolution();
    void SetGuide();
    void SetBI();
    void _BindEyes();
    void _OnToggleEyes(bool on);
    void _OnClickBubble(int nodeId, engine::Ref<engine::Button> button);
    void _OnPointerClick(glm::vec2 screenPoint);
    void _SetSelectedNodeId(int32_t nodeId);
    void _ShowItemListOfNode(int32_t nodeId, int32_t itemTId);
    void _ShowTaskPanel(bool show);
    void SetClickBubbleBI(uint32_t roomId, int32_t nodeId, int32_t typeId) const;
    void _SimulateStep();
    void _RenderStep();
    void _RoomInfoStep();
    void _JumpStep(float deltaTime);
    void _JumpOne(int32_t nodeId);
    void _CoUpdateAll();
    void _CoOnRoomNodeChanged(const std::set<int32_t>& ids);
    void _ReportRoomAction(int action, int32_t roomId) const;
    void _ShowCommit2(bool wasShown);
    void _ShowSubmitGuides();
    glm::vec3 _MarkerPosition(int32_t nodeId) const;
    // A fresh plus sign for the bubble of a node.
    engine::Ref<engine::SceneObject> _ClonePlus(int32_t nodeId) const;
    template <class Mark>
    void _RebuildOneOf(MarkMap<Mark>& marks, int32_t nodeId, bool wanted,
                       const engine::Ref<engine::SceneObject>& templ, bool laidOut);
    template <class Mark>
    void _RebuildAllOf(MarkMap<Mark>& marks,
                       void (UIInHomeBottomController::*rebuildOne)(int32_t, const RoomManager::ItemData*),
                       bool onlyClear);
    static void _DestroyAll(auto& markers);

    engine::EventToken _nodesChangeToken;
    engine::EventToken _roomChangeToken;
    bool _subscribed = false;
    // The room id taken at wake, for the eye toggle's reports.
    int32_t _eyesRoomId = 0;
};

ENGINE_REGISTER_COMPONENT(UIInHomeBottomController, "UIInHomeBottomController")
