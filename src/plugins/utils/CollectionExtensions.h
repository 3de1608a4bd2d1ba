/*
 * Filters, copies, searches and prints ranges, with caller-supplied callbacks where behaviour
 * varies. The short overloads of ToStringEx and Select supply a default callback and forward to
 * the full ones, so the text format and the filter loop each exist once. Nothing is kept between
 * calls, and the source is only read.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <ranges>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace Mirelkit {

template <class T>
using JudgeDelegate = std::function<bool(const T&)>;
template <class T, class R>
using SelectorDelegate = std::function<R(const T&)>;
// Negative, zero or positive, as the first element orders before, with or after the second.
template <class T>
using CompareDelegate = std::function<int(const T&, const T&)>;
template <class T>
using ToStringDelegate = std::function<std::string(const T&)>;

// Extensions over any range of elements; results keep the range's order.
class CollectionExtensions {
public:
    // Duplicates collapse to one element, and the set's own iteration order is unspecified. The
    // element type needs std::hash and ==.
    template <std::ranges::input_range C>
    static auto ToHashSet(const C& collection) {
        return std::unordered_set<std::ranges::range_value_t<C>>(std::ranges::begin(collection),
                                                                 std::ranges::end(collection));
    }

    // "name = {\n", "\t<element>,\n" per element (its stream text, or the callback's), then "}".
    template <std::ranges::input_range C>
    static std::string ToStringEx(const C& collection, const std::string& name) {
        // Building the delegate explicitly selects the three-argument overload; C is spelled out
        // because StreamText cannot deduce it from its parameter.
        return ToStringEx(collection, name, ToStringDelegate<std::ranges::range_value_t<C>>(StreamText<C>));
    }
    template <std::ranges::input_range C>
    static std::string ToStringEx(const C& collection, const std::string& name,
                                  const ToStringDelegate<std::ranges::range_value_t<C>>& toString) {
        // The elements 1 and 2 under the name "ids" give "ids = {\n\t1,\n\t2,\n}"; the last
        // element keeps its comma, and an empty range gives "ids = {\n}".
        std::string text = name + " = {\n";
        for (const auto& element : collection) text += "\t" + toString(element) + ",\n";
        return text + "}";
    }

    // selector(e) for every e that the judger accepts (every e without a judger).
    template <std::ranges::input_range C, class R>
    static std::vector<R> Select(const C& collection,
                                 const JudgeDelegate<std::ranges::range_value_t<C>>& judger,
                                 const SelectorDelegate<std::ranges::range_value_t<C>, R>& selector) {
        std::vector<R> selected;
        for (const auto& element : collection) {
            // The judger is tested before it is called, because calling an empty std::function
            // throws std::bad_function_call. The selector has no such test and must be set.
            if (!judger || judger(element)) selected.push_back(selector(element));
        }
        return selected;
    }
    template <std::ranges::input_range C>
    static auto Select(const C& collection, const JudgeDelegate<std::ranges::range_value_t<C>>& judger) {
        using T = std::ranges::range_value_t<C>;
        // The identity selector hands back a copy of each accepted element, so the result does not
        // refer to the source.
        return Select<C, T>(collection, judger,
                            SelectorDelegate<T, T>([](const T& element) { return element; }));
    }

    template <std::ranges::input_range C>
    static auto ToListEx(const C& collection) {
        return std::vector<std::ranges::range_value_t<C>>(std::ranges::begin(collection),
                                                          std::ranges::end(collection));
    }
    template <std::ranges::input_range C>
    static auto ToArrayEx(const C& collection) {
        return ToListEx(collection);
    }

    template <std::ranges::input_range C, class T>
    static bool CheckContains(const C& collection, const T& element) {
        // A linear search with ==, stopping at the first match.
        return std::ranges::find(collection, element) != std::ranges::end(collection);
    }

    // The position of the first element equal to `element`, or -1.
    template <std::ranges::input_range C, class T>
    static int IndexOfEx(const C& collection, const T& element) {
        int index = 0;
        for (const auto& candidate : collection) {
            // In {5, 7, 7} the element 7 gives 1; an empty range falls through to -1.
            if (candidate == element) return index;
            ++index;
        }
        return -1;
    }

private:
    // Needs operator<< for the element type and uses a fresh stream with default formatting, so a
    // bool prints as 1 or 0.
    template <class C>
    static std::string StreamText(const std::ranges::range_value_t<C>& element) {
        std::ostringstream text;
        text << element;
        return text.str();
    }
};

}  // namespace Mirelkit
