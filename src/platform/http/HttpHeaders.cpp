#include "platform/http/HttpHeaders.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

void HttpHeaders::Add(std::string_view name, std::string_view value) {
    auto found =
        std::ranges::find_if(_entries, [&](const Entry& e) { return EqualsIgnoringCase(e.name, name); });
    if (found == _entries.end()) {
        _entries.push_back({std::string(name), {std::string(value)}});
    } else {
        found->values.emplace_back(value);
    }
}

const std::vector<std::string>* HttpHeaders::Find(std::string_view name) const {
    auto found =
        std::ranges::find_if(_entries, [&](const Entry& e) { return EqualsIgnoringCase(e.name, name); });
    return found == _entries.end() ? nullptr : &found->values;
}

std::string HttpHeaders::First(std::string_view name) const {
    const auto* values = Find(name);
    return values ? values->front() : std::string();
}

}  // namespace engine
