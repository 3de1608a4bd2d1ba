#pragma once

#include <ranges>
#include <vector>

namespace Mirelkit {

class ListExtensions {
public:
    // Adds the collection's elements at the list's end; returns the list.
    template <class T, std::ranges::input_range C>
    static std::vector<T>& Append(std::vector<T>& list, const C& collection) {
        list.insert(list.end(), std::ranges::begin(collection), std::ranges::end(collection));
        return list;
    }
};

}  // namespace Mirelkit
