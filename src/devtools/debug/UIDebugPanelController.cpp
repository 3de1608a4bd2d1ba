/*
 * Lists the debug commands of a table as buttons in two levels and runs the one clicked.
 * PrivateAwake finds the scene objects the rest works on, so it has to run before OnStart, which
 * groups the rows by TypeText and builds the first level. Clicking a group refills the second
 * level through the shared _FillButtons; clicking a row reads the input fields and goes either to
 * the server or to a client command. Both routes report through _AppendLine and share the counter
 * cmdCount.
 */
#include "devtools/debug/UIDebugPanelController.h"

#include <exception>
#include <utility>

#include "assets/tables/TableManager.h"
#include "devtools/debug/DebugCmdExecute.h"
#include "framework/SceneObjectFactory.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "framework/text/NumberParser.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/commands/ServerCMD.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Log.h"

namespace {

template <class... A>
std::string Format(std::string_view format, A&&... args) {
    return DotNetFormat::Format(Culture::Invariant(), format, std::forward<A>(args)...);
}

}  // namespace

UIDebugPanelController::DebugButton::DebugButton(engine::Ref<engine::SceneObject> sceneObject,
                                                 const std::string& textName)
    : UISceneObjectWrapper(std::move(sceneObject), this) {
    _button = TryGetItem<engine::Button>(GetSceneObject());
    _text = GetItem<engine::Text>(textName);
}

void UIDebugPanelController::DebugButton::SetText(const std::string& text) {
    if (_text) _text->SetText(text);
}

void UIDebugPanelController::DebugButton::SetOnButtonClick(std::function<void()> call) {
    if (!_button) return;
    // Buttons are reused from one group to the next, so without this a click would also run the
    // rows the button held before.
    _button->onClick.RemoveAll();
    _button->onClick.Add(std::move(call));
}

void UIDebugPanelController::PrivateAwake() {
    _level1ButtonTemplate = GetItem("ButtonList/Scroll View1/Viewport/Content/Button");
    _level2ButtonTemplate = GetItem("ButtonList/Scroll View2/Viewport/Content/Button");
    _level2Area = GetItem("ButtonList/Scroll View2");
    if (_level2Area) _level2Area->SetActive(false);
    _console = GetItem<engine::Text>("Console/Text");
    if (_console) _console->SetText("");
    _inputField1 = GetItem<engine::InputField>("ButtonList/Scroll View2/InputField1");
    _inputField2 = GetItem<engine::InputField>("ButtonList/Scroll View2/InputField2");
    BindEvent("ButtonClose", [this](engine::Ref<engine::SceneObject>) { CloseWindowWithinUIMgr(true); });
}

void UIDebugPanelController::OnStart() {
    _LoadConfig();
    _ReBuildButtons();
}

void UIDebugPanelController::_LoadConfig() {
    _dicCmds.clear();
    for (TableDebug_Command& row : MirelSDK::TableManager::Instance()->GetTable<TableDebug_Command>())
        _dicCmds[row.TypeText].push_back(std::move(row));
    // The map holds its names in ordinal order.
    _listTypes.clear();
    for (const auto& [type, rows] : _dicCmds) _listTypes.push_back(type);
}

void UIDebugPanelController::_ReBuildButtons() {
    _FillButtons(_level1Buttons, _level1ButtonTemplate, _listTypes.size(), [this](DebugButton& button, std::size_t i) {
        const std::string type = _listTypes[i];
        button.SetText(type);
        button.SetOnButtonClick([this, type] {
            // This refills only the second level, so the handler running here is not removed from
            // its own button.
            _ReBuildLevel2(_dicCmds[type]);
            if (_level2Area) _level2Area->SetActive(true);
        });
    });
}

void UIDebugPanelController::_ReBuildLevel2(const Rows& cmds) {
    _FillButtons(_level2Buttons, _level2ButtonTemplate, cmds.size(), [this, &cmds](DebugButton& button, std::size_t i) {
        // Captured by copy below, so a later click depends neither on `cmds` nor on where the row
        // sits in the map.
        const TableDebug_Command row = cmds[i];
        button.SetText(row.ButtonText);
        button.SetOnButtonClick([this, row] { _Run(row); });
        // Runs while the buttons are built, not on the click: choosing a group that holds a
        // LevelUp row is enough.
        if (row.CallIdOrName == "LevelUp") CachedDataRoomList::Instance().SetListLockedRoomId();
    });
}

// With 5 buttons in the list and a count of 3, buttons 0 to 2 are set again and 3 and 4 are
// removed; with a count of 7, the first 5 are set again and two clones are added.
void UIDebugPanelController::_FillButtons(Buttons& list, const engine::Ref<engine::SceneObject>& buttonTemplate,
                                          std::size_t count, const SetButton& set) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i == list.size()) {
            const engine::Ref<engine::SceneObject> copy = SceneObjectFactory::Clone(buttonTemplate, {});
            // Cloning starts only past the end of the list, so there is nothing to trim when a
            // failed clone ends the loop.
            if (!copy) return;
            list.push_back(std::make_unique<DebugButton>(copy, "Text"));
            list.back()->SetActive(true);
        }
        set(*list[i], i);
    }
    _RemoveElementFrom(list, count);
}

void UIDebugPanelController::_RemoveElementFrom(Buttons& list, std::size_t index) {
    if (index >= list.size()) return;
    // The wrappers lead to the scene objects, so the objects are destroyed before the erase drops
    // the wrappers.
    for (std::size_t i = index; i < list.size(); ++i) engine::Destroy(list[i]->GetSceneObject());
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index), list.end());
}

UIDebugPanelController::RowValues UIDebugPanelController::_ReadValues(const TableDebug_Command& row) const {
    if (row.InputParamCount < 1) return {.value1 = row.Param1};
    const std::optional<int32_t> value1 = _ReadValue(_inputField1);
    // A one-input row gets 0 here without its second field being read, so an empty second field
    // does not make it `missing`.
    const std::optional<int32_t> value2 = row.InputParamCount > 1 ? _ReadValue(_inputField2) : std::optional<int32_t>(0);
    return {.value1 = value1.value_or(0), .value2 = value2.value_or(0), .missing = !value1 || !value2};
}

std::optional<int32_t> UIDebugPanelController::_ReadValue(const engine::Ref<engine::InputField>& field) {
    return field ? NumberParser::ParseInt32(field->GetText()) : std::nullopt;
}

void UIDebugPanelController::_Run(const TableDebug_Command& row) {
    const RowValues values = _ReadValues(row);
    const std::optional<uint32_t> id = NumberParser::ParseUInt32(row.CallIdOrName);
    // "12" goes to the server as id 12, while "LevelUp" and "0" are looked up as client command
    // names.
    if (id && *id != 0) {
        _RunServerCmd(row, *id, values);
    } else {
        _RunClientCmd(row, values);
    }
}

void UIDebugPanelController::_RunServerCmd(const TableDebug_Command& row, uint32_t id, const RowValues& values) {
    if (values.missing) {
        // The counter is raised before it is printed, so lines count from 1, and a refused run
        // takes a number too.
        _AppendLine(Format("\n{0} server cmd [{1}][{2}] need to input [{3}] args", ++cmdCount, id, row.Param1,
                           row.InputParamCount));
        return;
    }
    ServerCMD::DebugCmd(id, values.value1, "");
    _AppendLine(Format("\n{0} server cmd [{1}][{2}] sent", ++cmdCount, id, row.Param1));
}

void UIDebugPanelController::_RunClientCmd(const TableDebug_Command& row, const RowValues& values) {
    const DebugCmdExecute::Command* command = DebugCmdExecute::Find(row.CallIdOrName);
    if (!command) {
        engine::Log::Error(Format("No Debug Function found, cmd({0}), function name = {1}", row.id, row.CallIdOrName));
        return;
    }
    if (values.missing) {
        _AppendLine(Format("\n{0} [{1}] need to input [{2}] args", ++cmdCount, row.CallIdOrName, row.InputParamCount));
        return;
    }
    const int32_t passed[] = {values.value1, values.value2};
    // A row without inputs passes its Param1 only when that is not zero: 5 gives one value, 0
    // gives none. A one-input row passes a typed 0 as well.
    const std::size_t count = row.InputParamCount == 2 ? 2 : (row.InputParamCount == 1 || row.Param1 != 0) ? 1 : 0;
    // A command that throws a standard exception is logged and leaves the counter and the console
    // as they were.
    try {
        (*command)(DebugCmdExecute::Values(passed, count));
    } catch (const std::exception& error) {
        engine::Log::Error(Format("Debug function {0} failed: {1}", row.CallIdOrName, error.what()));
        return;
    }
    _AppendLine(Format("\n{0} client method [{1}] called", ++cmdCount, row.CallIdOrName));
}

void UIDebugPanelController::_AppendLine(const std::string& line) {
    if (_console) _console->SetText(_console->GetText() + line);
}
