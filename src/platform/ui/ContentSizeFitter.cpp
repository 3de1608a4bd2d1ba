/*
 * Applies the minimum or preferred layout height to the object's rectangle, leaving it alone when
 * unconstrained.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRuntime.h"

namespace engine {

void ContentSizeFitter::OnWake() {
    // Called for its effect alone; the returned runtime is not needed.
    UIRuntime::Current();
}

void ContentSizeFitter::SetLayoutVertical() {
    if (verticalFit == FitMode::Unconstrained) return;
    Ref<RectTransform> rect = RectTransform::Of(GetSceneObject());
    // Modes other than MinSize that get here use the preferred height.
    const float height = verticalFit == FitMode::MinSize ? LayoutUtility::MinHeight(*rect)
                                                         : LayoutUtility::PreferredHeight(*rect);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}

}  // namespace engine
