#include "platform/http/HttpHeaders.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace engine {

void HttpHeaders::Add(std::string_view name, std::string_view value) {
    auto found =
        std::ranges::find_if(_entries, [&](const Entry& e) { return AsciiCase::Equal(e.name, name); });
    if (found == _entries.end()) {
        _entries.push_back({std::string(name), {std::string(value)}});
    } else {
        found->values.emplace_back(value);
    }
}

const std::vector<std::string>* HttpHeaders::Find(std::string_view name) const {
    auto found =
        std::ranges::find_if(_entries, [&](const Entry& e) { return AsciiCase::Equal(e.name, name); });
    return found == _entries.end() ? nullptr : &found->values;
}

std::string HttpHeaders::First(std::string_view name) const {
    const auto* values = Find(name);
    return values ? values->front() : std::string();
}

}  // namespace engine
