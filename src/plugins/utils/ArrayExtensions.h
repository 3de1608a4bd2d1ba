/*
 * Value-returning helpers over vectors: the source comes in by const reference and is copied
 * whole, so the caller's vector keeps its contents and an append costs time linear in its size.
 */
#pragma once

#include <ranges>
#include <vector>

namespace Mirelkit {

// Extensions over arrays (vectors); each returns a new array.
class ArrayExtensions {
public:
    // The element at `index` when 0 <= index < size, else the default.
    template <class T>
    static T GetWithDefault(const std::vector<T>& array, int index, const T& defaultValue) {
        // A negative index is refused before the cast, so the size comparison runs between two
        // unsigned values.
        return index >= 0 && static_cast<size_t>(index) < array.size() ? array[static_cast<size_t>(index)]
                                                                       : defaultValue;
    }

    template <class T>
    static std::vector<T> Append(const std::vector<T>& array, const T& element) {
        std::vector<T> appended = array;
        appended.push_back(element);
        return appended;
    }

    template <class T, std::ranges::input_range C>
    static std::vector<T> AppendEnumerable(const std::vector<T>& array, const C& collection) {
        // The collection may be the source array itself: the insert grows the copy, so iterators
        // into the source stay valid.
        std::vector<T> appended = array;
        appended.insert(appended.end(), std::ranges::begin(collection), std::ranges::end(collection));
        return appended;
    }

    template <class T>
    static std::vector<T> ToList(const std::vector<T>& array) {
        return array;
    }
};

}  // namespace Mirelkit
