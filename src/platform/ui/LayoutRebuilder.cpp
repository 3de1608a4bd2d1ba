/*
 * Lays out one subtree at once, in two steps: Collect lists the enabled fitters and groups,
 * parents before children, and Apply runs them. Fitters go first so that the groups place children
 * with the fitted heights.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"

namespace engine {
namespace {

struct LayoutPass {
    std::vector<Ref<ContentSizeFitter>> fitters;  // pre-order
    std::vector<Ref<LayoutGroup>> groups;         // pre-order

    // `transform`'s subtree, whose parent is active in the hierarchy.
    void Collect(Transform& transform) {
        SceneObject& object = *transform.GetSceneObject();
        // An inactive object ends the walk here, so its whole subtree is left out.
        if (!object.ActiveSelf()) return;
        for (const auto& fitter : object.GetComponents<ContentSizeFitter>()) {
            if (fitter->Enabled()) fitters.push_back(fitter);
        }
        for (const auto& group : object.GetComponents<LayoutGroup>()) {
            if (group->Enabled()) groups.push_back(group);
        }
        for (int i = 0; i < transform.ChildCount(); ++i) Collect(*transform.GetChild(i));
    }

    void Apply() {
        // Walking the list backwards fits children before the parents whose height may depend on
        // them.
        for (auto fitter = fitters.rbegin(); fitter != fitters.rend(); ++fitter) {
            // The entries are checked again because an earlier layout step may have led to a
            // component's destruction.
            if (*fitter) (*fitter)->SetLayoutVertical();
        }
        for (const auto& group : groups) {
            if (group) group->SetLayout();
        }
    }
};

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(const Ref<RectTransform>& root) {
    // Collect looks just at each object's own active flag, so the root's ancestors have to be
    // checked here.
    if (!root || !root->GetSceneObject()->ActiveInHierarchy()) return;
    LayoutPass pass;
    pass.Collect(*root->GetTransform());
    pass.Apply();
}

}  // namespace engine
