#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "framework/text/DateTime.h"

// One argument of the formatter: an integer, a single- or double-precision number, a bool, a text or a
// date-time. A null text (nullptr) formats as the empty text.
class FormatArg {
public:
    using Value = std::variant<int64_t, uint64_t, float, double, bool, std::string, DateTime>;

    FormatArg(bool value) : _value(value) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>) FormatArg(T value)
        : _value(static_cast<int64_t>(value)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) FormatArg(T value) : _value(static_cast<uint64_t>(value)) {}
    FormatArg(float value) : _value(value) {}
    FormatArg(double value) : _value(value) {}
    FormatArg(char value) : _value(std::string(1, value)) {}
    FormatArg(std::string value) : _value(std::move(value)) {}
    FormatArg(std::string_view value) : _value(std::string(value)) {}
    FormatArg(const char* value) : _value(value ? std::string(value) : std::string()) {}
    FormatArg(std::nullptr_t) : _value(std::string()) {}
    FormatArg(const DateTime& value) : _value(value) {}

    const Value& Get() const { return _value; }

private:
    Value _value;
};
