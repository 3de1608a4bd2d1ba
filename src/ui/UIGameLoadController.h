#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

// The start-up loading screen's component, added by class name to the copy of "UI/UIGameLoad" that
// GameStartWarmer puts under the UI root. It carries no loading work yet; `versionChecked` is set once
// the app's version has been accepted in this run (by the SDK event handler) and never cleared.
class UIGameLoadController : public engine::Component {
public:
    static inline bool versionChecked = false;
};

ENGINE_REGISTER_COMPONENT(UIGameLoadController, "UIGameLoadController")
