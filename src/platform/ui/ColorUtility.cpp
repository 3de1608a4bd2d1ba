/*
 * Parses a hex colour two digits at a time, collecting channels in a local so that a failure
 * midway leaves the caller's colour untouched.
 */
#include "platform/ui/ColorUtility.h"

#include <charconv>

namespace engine {

bool ColorUtility::TryParseHtmlString(std::string_view text, glm::vec4& color) {
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) return false;
    glm::vec4 parsed{0, 0, 0, 1};
    for (size_t channel = 0; 1 + channel * 2 < text.size(); ++channel) {
        const char* first = text.data() + 1 + channel * 2;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        // A pair such as "1G" parses its first digit without error, so the stop position is
        // checked too.
        if (error != std::errc() || end != first + 2) return false;
        parsed[static_cast<int>(channel)] = static_cast<float>(value) / 255.0f;
    }
    color = parsed;
    return true;
}

}  // namespace engine
