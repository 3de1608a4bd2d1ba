#pragma once

#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

// Shows an expensive child only while the object's 2D box overlaps the UI camera's view
// (UIRoot::CameraPlanes): checked every frame from the end of the second frame after start.
// ForceActive shows the child at once and suspends checking for kForceSeconds.
class UIRenderVisible : public engine::Component {
public:
    static constexpr float kForceSeconds = 5;
    static constexpr const char* kRenderNodeName = "RenderNode";

    bool openAABB = false;
    engine::Ref<engine::BoxCollider2D> box;
    engine::Ref<engine::SceneObject> firstChild;

    void ForceActive();

protected:
    void OnStart() override;

private:
    static engine::Routine CheckVisible(engine::Ref<UIRenderVisible> self);
    static engine::Routine ResumeChecking(engine::Ref<UIRenderVisible> self);
    bool InView() const;
};

ENGINE_REGISTER_COMPONENT(UIRenderVisible, "UIRenderVisible")
