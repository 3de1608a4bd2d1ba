#pragma once

#include <string>

namespace engine {

template <class T>
struct TypeTag {};

// The full name of a class as the game writes it ("MirelSDK.TimerManager"), from one registration
// next to the class: ENGINE_TYPE_NAME(Class, "Full.Name") or ENGINE_REGISTER_COMPONENT (see
// ComponentRegistry.h), written in the class's own namespace. An unregistered class fails to compile
// ("no matching function for call to EngineTypeNameOf"). A derived class needs its own registration.
template <class T>
const std::string& TypeName() {
    return EngineTypeNameOf(TypeTag<T>{});
}

}  // namespace engine

#define ENGINE_TYPE_NAME(Class, FullName)                                  \
    inline const std::string& EngineTypeNameOf(::engine::TypeTag<Class>) { \
        static const std::string name(FullName);                           \
        return name;                                                       \
    }
