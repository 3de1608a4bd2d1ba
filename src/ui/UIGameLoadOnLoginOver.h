#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// The post-login loading screen's component. It carries no loading work yet; `instance` is the scene
// object of the current post-login screen, which the UI subsystem destroys at logout.
class UIGameLoadOnLoginOver : public engine::Component {
public:
    static inline engine::Ref<engine::SceneObject> instance;
};

ENGINE_REGISTER_COMPONENT(UIGameLoadOnLoginOver, "UIGameLoadOnLoginOver")
