#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

// The start-up loading screen's component, added by class name to the copy of "UI/UIGameLoad" that
// GameStartWarmer puts under the UI root. It carries no loading work yet.
class UIGameLoadController : public engine::Component {};

ENGINE_REGISTER_COMPONENT(UIGameLoadController, "UIGameLoadController")
