/*
 * Turns a template's clone into the marker of one room node: the constructor names it and looks up
 * its text, icon and button, and later calls change those parts. A missing text, icon or button
 * turns the calls that need it into no-ops. The icon and the unselected look follow the node's
 * config, which is fetched again on each use rather than kept.
 */
#include "screens/decorate/markers/UIBubble.h"

#include <string>
#include <utility>

#include "framework/SceneObjectFactory.h"
#include "game/DataVisiter.h"
#include "game/RoomManager.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Image.h"
#include "screens/decorate/markers/MarkerObject.h"
#include "ui/common/Global.h"
#include "ui/common/UIUtils.h"

namespace {

const RoomNode* NodeConfig(int nodeId) {
    return RoomManager::Instance ? RoomManager::Instance->GetRoomNodeCfg(nodeId) : nullptr;
}

}  // namespace

// The base is built first, so the wrapper and _id are ready when TakeOver renames the clone and
// _SetIcon looks up the node.
UIBubble::UIBubble(int nodeId, engine::Ref<engine::SceneObject> sceneObject, const std::string& iconKey,
                   const std::string& expTxtKey, bool isLamp)
    : UIFDGNode(std::move(sceneObject), nodeId, UIFDGNodeType::Bubble, this),
      _goRect(MarkerObject::TakeOver(*this, nodeId)),
      _isLamp(isLamp) {
    if (!expTxtKey.empty()) _txtExp = TryGetItem<engine::Text>(expTxtKey);
    if (!iconKey.empty()) _SetIcon(iconKey);
    if (GetSceneObject()) _button = GetSceneObject()->GetComponentInChildren<engine::Button>(true);
}

void UIBubble::_SetIcon(const std::string& iconKey) {
    const engine::Ref<engine::SceneObject> icon = TryGetItem(iconKey);
    const RoomNode* cfg = NodeConfig(_id);
    // Without the child, config or table, the clone keeps its template's picture.
    if (!icon || !cfg || !DataVisiter::Instance) return;
    const TableRoom_ItemType* itemType = DataVisiter::Instance->GetTableItemType(cfg->node_item_type());
    if (itemType) UIUtils::SetImage(icon, itemType->Item_RoomRes);
}

float UIBubble::Size() const {
    return MarkerObject::Height(_goRect);
}

void UIBubble::SetOnClick(OnClick callback) {
    if (!_button) return;
    // The listener lives with the button's object and keeps no pointer to this wrapper.
    _button->onClick.Add(
        [nodeId = _id, button = _button, callback = std::move(callback)] {
            if (callback) callback(nodeId, button);
            // Runs after the callback, so the clicked bubble ends up selected even if the callback
            // reset its look.
            _ShowLook(button, nodeId, true);
        },
        _button->GetSceneObject());
}

// Replaces the reference to an earlier plus without destroying it, so RemovePlus has to come
// first.
void UIBubble::AddPlus(int plusNodeId, engine::Ref<engine::SceneObject> plus) {
    _plusNodeId = plusNodeId;
    _plusGo = std::move(plus);
    if (!_plusGo) return;
    _plusGo->SetActive(true);
    _plusGo->SetName(_plusGo->Name() + "_" + std::to_string(plusNodeId));
    AttachChild(_plusGo->GetTransform());
    const float plusHeight = MarkerObject::Height(_plusGo->GetComponent<engine::RectTransform>());
    // Relative to the bubble, hence set after attaching. With centred pivots the plus's lower edge
    // meets the bubble's top: heights 100 and 40 give y = 50 + 20 = 70.
    _plusGo->GetTransform()->SetLocalPosition({0, Size() * 0.5f + plusHeight * 0.5f, 0});
}

void UIBubble::RemovePlus() {
    if (_plusGo) SceneObjectFactory::Destroy(_plusGo);
    _plusGo = {};
    _plusNodeId = 0;
}

void UIBubble::SetExp(uint64_t exp) {
    if (_txtExp) _txtExp->SetText(std::to_string(exp));
}

void UIBubble::Select(bool selected) {
    _ShowLook(_button, _id, selected);
}

void UIBubble::_ShowLook(const engine::Ref<engine::Button>& button, int nodeId, bool selected) {
    if (!button) return;
    const engine::Ref<engine::Image> image = button->GetSceneObject()->GetComponent<engine::Image>();
    if (!image) return;
    std::string sprite;
    if (selected) {
        sprite = kSpriteSelected;
    } else if (const RoomNode* cfg = NodeConfig(nodeId)) {
        if (cfg->node_type() == static_cast<int32_t>(RoomManager::NodeType::NECESSARY)) sprite = kSpriteNecessary;
        if (cfg->node_type() == static_cast<int32_t>(RoomManager::NodeType::OPTIONAL)) sprite = kSpriteOptional;
    }
    image->SetSprite(Global::LoadRes<engine::Sprite>(sprite));
}
