#pragma once

#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

// Colours written as HTML hex texts.
class ColorUtility {
public:
    // "#RRGGBB" (alpha 1) or "#RRGGBBAA", hex digits of either case, into channels from 0 to 1; false,
    // with `color` unchanged, for any other text.
    static bool TryParseHtmlString(std::string_view text, glm::vec4& color);
};

}  // namespace engine
