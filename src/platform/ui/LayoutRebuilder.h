#pragma once

#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Applies the layout components: first every content size fitter, deepest first, then every layout group,
// outermost first. The UI runtime rebuilds all layouts once a frame after the tweens.
class LayoutRebuilder {
public:
    // The layout of `root`'s subtree (active objects), at once.
    static void ForceRebuildLayoutImmediate(const Ref<RectTransform>& root);
    static void RebuildAll();
};

}  // namespace engine
