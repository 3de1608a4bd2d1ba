#pragma once

#include <string>
#include <type_traits>

#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"

// Runs `action`. Whatever it throws is written to the error log, after `prefix` when one is given, and the
// result type's default value is returned instead.
template <class Action>
auto LoggedCall(const std::string& prefix, Action&& action) -> decltype(action()) {
    using Result = decltype(action());
    try {
        return action();
    } catch (...) {
        engine::Log::Error(prefix.empty() ? engine::ExceptionText() : prefix + ": " + engine::ExceptionText());
    }
    if constexpr (!std::is_void_v<Result>) return Result{};
}
