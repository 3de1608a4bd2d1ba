#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

namespace engine {

// The whole of `text` as a decimal integer of type T (a leading '-' only for signed types; no sign '+',
// no spaces); nullopt when it is empty, holds anything else, or is out of T's range.
template <std::integral T>
std::optional<T> ParseDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace engine
