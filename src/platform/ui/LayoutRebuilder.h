#pragma once

#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Applies the layout components of a subtree: first every content size fitter, deepest first, then every
// layout group, outermost first. (Once a frame the UI runtime's layout tracker runs those that changed.)
class LayoutRebuilder {
public:
    // The layout of `root`'s subtree (active objects), at once.
    static void ForceRebuildLayoutImmediate(const Ref<RectTransform>& root);
};

}  // namespace engine
