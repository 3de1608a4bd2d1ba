/*
 * Stores reply headers in a vector, with a map from lower-case name to vector index for look-ups.
 * Entries are never removed, so the indexes stay valid.
 */
#include "platform/http/HttpHeaders.h"
#include "platform/text/AsciiCase.h"

namespace engine {

void HttpHeaders::Add(std::string_view name, std::string_view value) {
    // The size before insertion is the new entry's index. "Set-Cookie" followed by "set-cookie"
    // gives one entry with two values.
    const auto [found, added] = _indexByName.try_emplace(AsciiCase::Lower(name), _entries.size());
    if (added) {
        _entries.push_back({std::string(name), {std::string(value)}});
    } else {
        _entries[found->second].values.emplace_back(value);
    }
}

const std::vector<std::string>* HttpHeaders::Find(std::string_view name) const {
    const auto found = _indexByName.find(AsciiCase::Lower(name));
    return found == _indexByName.end() ? nullptr : &_entries[found->second].values;
}

std::string HttpHeaders::First(std::string_view name) const {
    const auto* values = Find(name);
    return values ? values->front() : std::string();
}

}  // namespace engine
