#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/json/Json.h"
#include "platform/json/JsonError.h"

namespace engine::json {

template <class T>
class Member;
// The members of record T; M is the member type (Member<T>, or a richer member of the same shape).
template <class T, class M = Member<T>>
class MemberTable;

struct WriteOptions {
    // Leave out object members whose value is null (an empty std::optional) instead of writing null.
    bool skipNulls = false;
};

// A record type declares its members with `static const MemberTable<T>& Members();`.
template <class T>
concept Record = requires {
    { T::Members() } -> std::same_as<const MemberTable<T>&>;
};

// How one C++ type reads from and writes to JSON. Read fills an existing value and throws JsonError
// when the JSON does not fit. Other types join by specialising Codec. A codec may also have
// `static void Append(std::string& out, const V&, const WriteOptions&)`, which appends the compact text of
// what Write gives without building it as a tree.
template <class V>
struct Codec;

// Appends the compact text of Codec<V>::Write(value, options) to `out`, through Codec<V>::Append where
// there is one. Throws JsonError for a text that is not UTF-8.
template <class V>
void AppendValue(std::string& out, const V& value, const WriteOptions& options);

namespace detail {

[[noreturn]] inline void Mismatch(const char* expected, const Json& json) {
    throw JsonError(std::string("expected ") + expected + ", got " + json.type_name());
}

template <class I>
bool Fits(const Json& json) {
    if (json.is_number_unsigned()) {
        return json.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<I>::max());
    }
    const int64_t value = json.get<int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
        return value >= 0 && static_cast<uint64_t>(value) <= std::numeric_limits<I>::max();
    } else {
        return value >= std::numeric_limits<I>::min() && value <= std::numeric_limits<I>::max();
    }
}

// The double whose shortest text is the float's shortest text, so 0.1f is written as 0.1.
inline double ShortestDouble(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
    if (error != std::errc()) return value;
    *end = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace detail

template <>
struct Codec<bool> {
    static void Read(const Json& json, bool& value) {
        if (!json.is_boolean()) detail::Mismatch("boolean", json);
        value = json.get<bool>();
    }
    static Json Write(bool value, const WriteOptions&) { return value; }
    static void Append(std::string& out, bool value, const WriteOptions&) { out += value ? "true" : "false"; }
};

template <std::integral I>
requires(!std::same_as<I, bool>) struct Codec<I> {
    static void Read(const Json& json, I& value) {
        if (!json.is_number_integer()) detail::Mismatch("integer", json);
        if (!detail::Fits<I>(json)) throw JsonError("integer " + json.dump() + " out of range");
        value = json.get<I>();
    }
    static Json Write(I value, const WriteOptions&) { return value; }
    static void Append(std::string& out, I value, const WriteOptions&) {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        out.append(text, end);
    }
};

template <std::floating_point F>
struct Codec<F> {
    static void Read(const Json& json, F& value) {
        if (!json.is_number()) detail::Mismatch("number", json);
        value = json.get<F>();
    }
    static Json Write(F value, const WriteOptions&) {
        if constexpr (std::same_as<F, float>) {
            return detail::ShortestDouble(value);
        } else {
            return value;
        }
    }
};

template <>
struct Codec<std::string> {
    static void Read(const Json& json, std::string& value) {
        if (!json.is_string()) detail::Mismatch("string", json);
        value = json.get_ref<const std::string&>();
    }
    static Json Write(const std::string& value, const WriteOptions&) { return value; }
    static void Append(std::string& out, const std::string& value, const WriteOptions&) {
        AppendString(out, value);
    }
};

// Null reads as empty; anything else fills the value (starting from the current one, if any).
template <class V>
struct Codec<std::optional<V>> {
    static void Read(const Json& json, std::optional<V>& value) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        if (!value) value.emplace();
        Codec<V>::Read(json, *value);
    }
    static Json Write(const std::optional<V>& value, const WriteOptions& options) {
        return value ? Codec<V>::Write(*value, options) : Json(nullptr);
    }
    static void Append(std::string& out, const std::optional<V>& value, const WriteOptions& options) {
        if (value) {
            AppendValue(out, *value, options);
        } else {
            out += "null";
        }
    }
};

// An array replaces the whole vector; the vector is untouched when any element fails.
template <class V>
struct Codec<std::vector<V>> {
    static void Read(const Json& json, std::vector<V>& value) {
        if (!json.is_array()) detail::Mismatch("array", json);
        std::vector<V> elements;
        elements.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            V element{};
            try {
                Codec<V>::Read(json[i], element);
            } catch (const JsonError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            }
            elements.push_back(std::move(element));
        }
        value = std::move(elements);
    }
    static Json Write(const std::vector<V>& value, const WriteOptions& options) {
        Json array = Json::array();
        for (const V& element : value) array.push_back(Codec<V>::Write(element, options));
        return array;
    }
    static void Append(std::string& out, const std::vector<V>& value, const WriteOptions& options) {
        out += '[';
        for (size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            AppendValue(out, value[i], options);
        }
        out += ']';
    }
};

// A nested record is filled in place through its own table.
template <Record R>
struct Codec<R> {
    static void Read(const Json& json, R& value) { R::Members().Read(json, value); }
    static Json Write(const R& value, const WriteOptions& options) {
        return R::Members().Write(value, options);
    }
    static void Append(std::string& out, const R& value, const WriteOptions& options) {
        R::Members().Append(out, value, options);
    }
};

// Reads any value that has a Codec (a vector of records, say); throws JsonError.
template <class V>
void ReadValue(const Json& json, V& value) {
    Codec<V>::Read(json, value);
}

template <class V>
Json WriteValue(const V& value, const WriteOptions& options = {}) {
    return Codec<V>::Write(value, options);
}

template <class V>
void AppendValue(std::string& out, const V& value, const WriteOptions& options) {
    if constexpr (requires { Codec<V>::Append(out, value, options); }) {
        Codec<V>::Append(out, value, options);
    } else {
        AppendCompact(out, Codec<V>::Write(value, options));
    }
}

}  // namespace engine::json
