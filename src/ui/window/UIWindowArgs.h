#pragma once

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The arguments an opener hands to a window, by position; each controller says what each position
// holds. Values keep their type and are read back typed: a read of the wrong type or past the end
// gives nothing.
class UIWindowArgs {
public:
    UIWindowArgs() = default;

    template <class... A>
    static UIWindowArgs Of(A&&... values) {
        UIWindowArgs args;
        (args._values.emplace_back(Normalise(std::forward<A>(values))), ...);
        return args;
    }

    std::size_t Count() const { return _values.size(); }
    bool Empty() const { return _values.empty(); }

    // The value at `index` when it is a T; null otherwise.
    template <class T>
    const T* Get(std::size_t index) const {
        return index < _values.size() ? std::any_cast<T>(&_values[index]) : nullptr;
    }
    // A text at `index`; nothing for a missing value or one of another type.
    std::optional<std::string> Text(std::size_t index) const {
        const std::string* text = Get<std::string>(index);
        return text ? std::optional<std::string>(*text) : std::nullopt;
    }
    std::optional<bool> Bool(std::size_t index) const {
        const bool* value = Get<bool>(index);
        return value ? std::optional<bool>(*value) : std::nullopt;
    }

private:
    // Literal texts are kept as std::string (a null one as no value) so that one typed read serves every caller.
    template <class V>
    static std::any Normalise(V&& value) {
        if constexpr (std::is_same_v<std::decay_t<V>, std::nullptr_t>) {
            return std::any();
        } else if constexpr (std::is_convertible_v<V, const char*>) {
            const char* text = value;
            return text ? std::any(std::string(text)) : std::any();
        } else {
            return std::any(std::forward<V>(value));
        }
    }

    std::vector<std::any> _values;
};
