/*
 * Keeps the entries in a vector that IndexOf searches from the front, which preserves the order of
 * first addition; Add, Get and GetValues all look names up through it.
 */
#include "framework/utils/NameValueCollection.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>

size_t NameValueCollection::IndexOf(std::string_view name) const {
    const auto found = std::ranges::find_if(_entries, [&](const Entry& e) { return engine::AsciiCase::Equal(e.name, name); });
    // With no match, end minus begin is the size, which the callers test for.
    return static_cast<size_t>(found - _entries.begin());
}

void NameValueCollection::Add(std::string_view name, std::string_view value) {
    const size_t index = IndexOf(name);
    if (index < _entries.size()) {
        _entries[index].values.emplace_back(value);
    } else {
        // The spelling of the first Add is the one AllKeys returns; a later Add in another case
        // only appends its value.
        _entries.push_back({std::string(name), {std::string(value)}});
    }
}

std::optional<std::string> NameValueCollection::Get(std::string_view name) const {
    const size_t index = IndexOf(name);
    if (index == _entries.size()) return std::nullopt;
    const std::vector<std::string>& values = _entries[index].values;
    // An entry is created with one value and never loses any, so values[0] exists. Adding "a" with
    // 1 and "A" with 2 gives "1,2".
    std::string joined = values[0];
    for (size_t i = 1; i < values.size(); ++i) joined += "," + values[i];
    return joined;
}

std::vector<std::string> NameValueCollection::GetValues(std::string_view name) const {
    const size_t index = IndexOf(name);
    // An unknown name gives an empty list here, where Get gives nullopt.
    return index < _entries.size() ? _entries[index].values : std::vector<std::string>{};
}

std::vector<std::string> NameValueCollection::AllKeys() const {
    std::vector<std::string> keys;
    for (const Entry& entry : _entries) keys.push_back(entry.name);
    return keys;
}
