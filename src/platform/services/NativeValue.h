#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/services/NativeBridgeError.h"
#include "platform/services/NativeObject.h"

namespace engine {

// A boxed argument or result of a native bridge call; monostate is the platform's null (or no result).
using NativeValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string, NativeObject>;

// The result as T: null gives T's neutral value (false, 0, "", the null object); any other type
// throws NativeBridgeError.
template <class T>
T NativeAs(const NativeValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return T{};
    if (const T* typed = std::get_if<T>(&value)) return *typed;
    throw NativeBridgeError("The native result does not have the requested type");
}

}  // namespace engine
