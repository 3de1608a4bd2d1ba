#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// The headers of a reply: each name once, in the order it first appeared, with every value it was sent with
// in the order they came. Names keep the spelling the server used; look-ups ignore letter case.
class HttpHeaders {
public:
    struct Entry {
        std::string name;
        std::vector<std::string> values;
    };

    void Add(std::string_view name, std::string_view value);

    // The values of a header, or nullptr when the reply lacks it.
    const std::vector<std::string>* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // The first value of a header, or an empty text when the reply lacks it.
    std::string First(std::string_view name) const;

    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
    // The index in _entries of each name, by its lower-case spelling.
    std::unordered_map<std::string, std::size_t> _indexByName;
};

}  // namespace engine
