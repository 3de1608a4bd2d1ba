#pragma once

namespace Mirelkit {

// Look-ups in any map with find().
class DictionaryExtensions {
public:
    template <class Map>
    static typename Map::mapped_type GetDefault(const Map& dictionary, const typename Map::key_type& key,
                                                const typename Map::mapped_type& defaultValue) {
        const auto found = dictionary.find(key);
        return found == dictionary.end() ? defaultValue : found->second;
    }
    // The value, or the value type's empty value.
    template <class Map>
    static typename Map::mapped_type GetValue(const Map& dictionary, const typename Map::key_type& key) {
        return GetDefault(dictionary, key, typename Map::mapped_type{});
    }
};

}  // namespace Mirelkit
