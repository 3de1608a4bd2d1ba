/*
 * Splits reply lines by plain text search without copying: the views returned point into the given
 * line and last only as long as its bytes.
 */
#include "platform/http/HttpHeaderLine.h"

#include "platform/text/DecimalNumber.h"

namespace engine {
namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<int> HttpHeaderLine::StatusOf(std::string_view line) {
    if (!line.starts_with("HTTP/")) return std::nullopt;
    const auto space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    // Reads at most three characters after the first space, so "HTTP/2 404" gives 404.
    return ParseDecimal<int>(line.substr(space + 1, 3));
}

std::optional<std::pair<std::string_view, std::string_view>> HttpHeaderLine::HeaderOf(std::string_view line) {
    const auto colon = line.find(':');
    // Finding a colon first proves the line is not empty, which front() requires.
    if (colon == std::string_view::npos || line.front() == ' ' || line.front() == '\t') return std::nullopt;
    return std::pair{Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))};
}

}  // namespace engine
