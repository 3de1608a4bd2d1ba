#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/forcegraph/UIFDGNode.h"

// The bubble over a node of the loaded room that can be filled: the clone of a bubble template, named
// after its node, showing the item type's icon or an experience text, optionally a plus sign on top for
// the node that depends on it. Its creator shows it; the bubble layout moves it. Main thread only.
class UIBubble : public UIFDGNode {
public:
    using OnClick = std::function<void(int nodeId, engine::Ref<engine::Button> button)>;

    static constexpr const char* kSpriteSelected = "ui_inroom_btn_bg_Click";
    static constexpr const char* kSpriteNecessary = "ui_inroom_btn_bg_blue";
    static constexpr const char* kSpriteOptional = "ui_inroom_btn_bg_purple";

    // iconKey: the child whose image shows the icon of the node's item type (when the node, its item
    // type row and the child exist); expTxtKey: the child text that SetExp writes. Empty keys look up
    // nothing.
    UIBubble(int nodeId, engine::Ref<engine::SceneObject> sceneObject, const std::string& iconKey,
             const std::string& expTxtKey, bool isLamp);

    float Size() const override;

    // With a button: a click calls `callback` with the node id and the button, then selects the bubble.
    void SetOnClick(OnClick callback);
    // Shows the plus object, named after plusNodeId, as a child sitting on top of the bubble.
    void AddPlus(int plusNodeId, engine::Ref<engine::SceneObject> plus);
    void RemovePlus();
    void SetExp(uint64_t exp);
    // The button's picture: the selected look, else the look of the node's type.
    void Select(bool selected);

    bool IsLamp() const { return _isLamp; }
    const engine::Ref<engine::Button>& Button() const { return _button; }
    int PlusNodeId() const { return _plusNodeId; }
    const engine::Ref<engine::SceneObject>& PlusObject() const { return _plusGo; }

private:
    void _SetIcon(const std::string& iconKey);
    static void _ShowLook(const engine::Ref<engine::Button>& button, int nodeId, bool selected);

    int _plusNodeId = 0;
    engine::Ref<engine::RectTransform> _goRect;
    engine::Ref<engine::SceneObject> _plusGo;
    engine::Ref<engine::Text> _txtExp;
    engine::Ref<engine::Button> _button;
    bool _isLamp = false;
};

ENGINE_TYPE_NAME(UIBubble, "UIBubble")
