#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/tables/rows/TableDebug_Command.h"
#include "framework/scene/UISceneObjectWrapper.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/window/UIWindowController.h"

// The debug panel "UIDebugPanel" (popup tip, layer Tips): the rows of the debug command table as buttons,
// one per group ordered by ordinal name, and under a chosen group one per row in table order. A row sends
// a server debug command (a non-zero numeric CallIdOrName) or calls the client command of that name with
// its fixed value or the values typed into the two fields; every run appends one numbered line to the
// console. The buttons are built once, when the window first starts; closing destroys the window.
class UIDebugPanelController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UIDebugPanel";

    // One button over its scene object, with the label of its child.
    class DebugButton : public UISceneObjectWrapper {
    public:
        DebugButton(engine::Ref<engine::SceneObject> sceneObject, const std::string& textName);

        void SetText(const std::string& text);
        // Removes every listener of the button, then adds `call`.
        void SetOnButtonClick(std::function<void()> call);

    private:
        engine::Ref<engine::Button> _button;
        engine::Ref<engine::Text> _text;
    };
    using Buttons = std::vector<std::unique_ptr<DebugButton>>;
    using Rows = std::vector<TableDebug_Command>;

    engine::Ref<engine::SceneObject> _level1ButtonTemplate;
    engine::Ref<engine::SceneObject> _level2ButtonTemplate;
    engine::Ref<engine::SceneObject> _level2Area;
    engine::Ref<engine::Text> _console;
    engine::Ref<engine::InputField> _inputField1;
    engine::Ref<engine::InputField> _inputField2;
    // The rows of each group, in table order; the groups by name in ordinal (byte) order.
    std::map<std::string, Rows> _dicCmds;
    // The group names in ordinal order.
    std::vector<std::string> _listTypes;
    Buttons _level2Buttons;
    Buttons _level1Buttons;
    uint32_t cmdCount = 0;

    void PrivateAwake() override;

    void _LoadConfig();
    void _ReBuildButtons();
    void _ReBuildLevel2(const Rows& cmds);
    // Destroys and removes every button from `index` on.
    static void _RemoveElementFrom(Buttons& list, std::size_t index);

protected:
    void OnStart() override;

private:
    using SetButton = std::function<void(DebugButton& button, std::size_t index)>;

    // Reuses the first `count` buttons, cloning the template for the missing ones, sets each and trims
    // the rest.
    static void _FillButtons(Buttons& list, const engine::Ref<engine::SceneObject>& buttonTemplate,
                             std::size_t count, const SetButton& set);
    // A row's two values: its fixed value, or what the fields read as decimal ints; `missing` when a
    // field it needs does not read.
    struct RowValues {
        int32_t value1 = 0;
        int32_t value2 = 0;
        bool missing = false;
    };
    RowValues _ReadValues(const TableDebug_Command& row) const;
    static std::optional<int32_t> _ReadValue(const engine::Ref<engine::InputField>& field);
    void _Run(const TableDebug_Command& row);
    void _RunServerCmd(const TableDebug_Command& row, uint32_t id, const RowValues& values);
    void _RunClientCmd(const TableDebug_Command& row, const RowValues& values);
    void _AppendLine(const std::string& line);
};

ENGINE_TYPE_NAME(UIDebugPanelController::DebugButton, "UIDebugPanelController.DebugButton")
ENGINE_REGISTER_COMPONENT(UIDebugPanelController, "UIDebugPanelController")
