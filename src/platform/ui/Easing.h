#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/Ease.h"

namespace engine {

// Easing curves: progress t in [0, 1] to eased progress; every curve gives 0 at 0 and 1 at 1.
class Easing {
public:
    static float Evaluate(Ease ease, float t);
    // The ease named as in the enumeration ("OutQuad"); none for an unknown name.
    static std::optional<Ease> FromName(std::string_view name);
};

}  // namespace engine
