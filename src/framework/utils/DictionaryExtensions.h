#pragma once

#include <optional>
#include <vector>

// Search and removal by value in a map, walking the keys from the last to the first in the map's order.
class DictionaryExtensions {
public:
    // The key type's default when no value matches.
    template <class Map>
    static typename Map::key_type FindKeyByValue(const Map& dictionary,
                                                 const typename Map::mapped_type& value) {
        return LastKeyOf(dictionary, value).value_or(typename Map::key_type{});
    }
    // Removes at most one entry; false when no value matches.
    template <class Map>
    static bool RemoveByValue(Map& dictionary, const typename Map::mapped_type& value) {
        const auto key = LastKeyOf(dictionary, value);
        if (!key) return false;
        dictionary.erase(*key);
        return true;
    }

private:
    template <class Map>
    static std::optional<typename Map::key_type> LastKeyOf(const Map& dictionary,
                                                           const typename Map::mapped_type& value) {
        std::vector<const typename Map::value_type*> entries;
        for (const auto& entry : dictionary) entries.push_back(&entry);
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if ((*it)->second == value) return (*it)->first;
        return std::nullopt;
    }
};
