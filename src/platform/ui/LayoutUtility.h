#pragma once

#include "platform/ui/RectTransform.h"

namespace engine {

// The sizes layout groups and fitters read from a child: its LayoutElement's wish when set, else its
// layout group's, else its current size (minimum sizes fall back to 0).
class LayoutUtility {
public:
    static float PreferredWidth(const RectTransform& rect);
    static float PreferredHeight(const RectTransform& rect);
    static float MinHeight(const RectTransform& rect);
};

}  // namespace engine
