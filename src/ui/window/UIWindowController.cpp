/*
 * Looks up children and components of a window and puts the controller's name in the error log
 * when one is missing. The object look-ups rest on FindObj, and BindValueChange reaches it through
 * the typed GetItem, so its failures are logged there and not again here.
 */
#include "ui/window/UIWindowController.h"

#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "platform/engine/Log.h"

engine::Ref<engine::SceneObject> UIWindowController::GetItem(const std::string& key,
                                                             const engine::Ref<engine::SceneObject>& parObj) const {
    engine::Ref<engine::SceneObject> found = FindObj(key, parObj);
    if (!found) {
        engine::Log::Error(DotNetFormat::Format(Culture::Invariant(),
                                                "GetItem failed, window controller name : {0},  key = {1}",
                                                ControllerName(), key));
    }
    return found;
}

// The quiet look-up for children that may be absent: nothing is logged. `go` is overwritten on
// failure too, so an object it held before the call is gone.
bool UIWindowController::TryGetItem(const std::string& key, engine::Ref<engine::SceneObject>& go,
                                    const engine::Ref<engine::SceneObject>& parObj) const {
    go = FindObj(key, parObj);
    return static_cast<bool>(go);
}

engine::Ref<engine::Toggle> UIWindowController::BindValueChange(const std::string& key,
                                                                ValueCallback onValueChanged,
                                                                const engine::Ref<engine::SceneObject>& parObj) {
    engine::Ref<engine::Toggle> toggle = GetItem<engine::Toggle>(key, parObj);
    if (!toggle) return toggle;
    // Clearing first makes a second bind of the same key replace the callback; otherwise one
    // change would call both. Listeners added elsewhere go as well.
    toggle->onValueChanged.RemoveAll();
    toggle->onValueChanged.Add(std::move(onValueChanged), toggle);
    return toggle;
}

void UIWindowController::LogMissingComponent(const std::string& objectName,
                                             const std::string& componentType) const {
    engine::Log::Error(DotNetFormat::Format(
        Culture::Invariant(),
        "GetItem failed, window controller name : {0},  game object name = {1}, Component type:{2}",
        ControllerName(), objectName, componentType));
}
