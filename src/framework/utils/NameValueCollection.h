#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Names with one or more text values each, in the order the names were first added. Names compare
// without regard to ASCII case.
class NameValueCollection {
public:
    // Appends `value` to the values of `name`, adding the name when new.
    void Add(std::string_view name, std::string_view value);
    // The values of `name` joined by ","; nullopt for an unknown name.
    std::optional<std::string> Get(std::string_view name) const;
    std::vector<std::string> GetValues(std::string_view name) const;
    std::vector<std::string> AllKeys() const;
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        std::string name;
        std::vector<std::string> values;
    };
    // The entry of `name`, or Count() when none.
    size_t IndexOf(std::string_view name) const;

    std::vector<Entry> _entries;
};
