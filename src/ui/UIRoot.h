#pragma once

#include "framework/Manager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// The root of the user-interface tree, kept across scene loads: every window and loading screen is
// created under mRoot, a screen-covering canvas object made below the root's own object when it wakes.
// Main thread only.
class UIRoot : public MirelSDK::Manager<UIRoot> {
public:
    static constexpr const char* kRootName = "Root";

    engine::Ref<engine::SceneObject> mRoot;

protected:
    void OnWake() override;
};

ENGINE_REGISTER_COMPONENT(UIRoot, "UIRoot")
