#pragma once

#include "framework/scene/SceneObjectWrapper.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

// What every marker does with the clone it wraps: names it after its node and finds its rectangle.
class MarkerObject {
public:
    // Renames the wrapped object "{name}_{nodeId}" and gives its rectangle (null when it has none).
    static engine::Ref<engine::RectTransform> TakeOver(SceneObjectWrapper& marker, int nodeId);
    // The rectangle's height, 0 without one.
    static float Height(const engine::Ref<engine::RectTransform>& rect);
};
