#pragma once

#include <string>
#include <vector>

#include "platform/services/NativeValue.h"

namespace engine {

enum class NativeCallKind { StaticField, StaticMethod, InstanceMethod };

// One call that reached the platform side: `target` is the class name (static members) or the
// object's class name (instance methods).
struct NativeCall {
    NativeCallKind kind = NativeCallKind::StaticMethod;
    std::string target;
    std::string member;
    std::vector<NativeValue> args;
};

}  // namespace engine
