/*
 * Runs a per-frame routine that switches firstChild on or off by the result of InView. The flag
 * openAABB ends that routine: ForceActive clears it, and ResumeChecking sets it again after the
 * wait and starts a new routine.
 */
#include "ui/widgets/UIRenderVisible.h"

#include "platform/engine/Transform.h"
#include "ui/UIRoot.h"

void UIRenderVisible::OnStart() {
    box = GetSceneObject()->GetComponent<engine::BoxCollider2D>();
    // A child assigned beforehand wins over the lookup by name.
    if (!firstChild) {
        if (const engine::Ref<engine::Transform> node = GetTransform()->Find(kRenderNodeName))
            firstChild = node->GetSceneObject();
    }
    openAABB = true;
    StartRoutine(CheckVisible(SelfRef<UIRenderVisible>()));
}

void UIRenderVisible::ForceActive() {
    openAABB = false;
    if (firstChild) firstChild->SetActive(true);
    StartRoutine(ResumeChecking(SelfRef<UIRenderVisible>()));
}

// Static with a Ref parameter, so the routine can tell after each wait that the component is gone.
engine::Routine UIRenderVisible::CheckVisible(engine::Ref<UIRenderVisible> self) {
    co_await engine::EndOfFrame{};
    co_await engine::EndOfFrame{};
    while (self && self->openAABB && self->firstChild) {
        self->firstChild->SetActive(self->InView());
        co_await engine::NextFrame{};
    }
}

engine::Routine UIRenderVisible::ResumeChecking(engine::Ref<UIRenderVisible> self) {
    co_await engine::Seconds{kForceSeconds};
    if (!self) co_return;
    self->openAABB = true;
    self->StartRoutine(CheckVisible(self));
}

bool UIRenderVisible::InView() const {
    // Without a box the child counts as out of view and is hidden while checking runs.
    if (!box) return false;
    const engine::Rect& view = UIRoot::Instance()->CameraPlanes;
    return box->GetBounds().Overlaps2D({view.x, view.y}, {view.x + view.width, view.y + view.height});
}
