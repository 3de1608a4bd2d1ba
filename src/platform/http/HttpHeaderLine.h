#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace engine {

// One line of a reply's head as the transfer library hands it over: a status line, a header, or neither
// (the blank line at the end, a folded continuation, noise).
class HttpHeaderLine {
public:
    // "HTTP/1.1 200 OK" -> 200; none when the line is no status line.
    static std::optional<int> StatusOf(std::string_view line);
    // "Name: value" -> the trimmed name and value; none for a line without a colon or beginning with white
    // space.
    static std::optional<std::pair<std::string_view, std::string_view>> HeaderOf(std::string_view line);
};

}  // namespace engine
