#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "platform/engine/TypeName.h"

namespace engine {

class Component;

// Component classes that can be created by name (SceneObject::AddComponentByName, templates) or
// default-copied by Instantiate. Filled by ENGINE_REGISTER_COMPONENT; thread-safe.
class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;

    // Registers `factory` under the short class name and the full type name. Returns true.
    static bool Register(const std::string& className, const std::string& fullName, std::type_index type,
                         Factory factory);
    // Creates a component by short class name or full type name; null when unknown.
    static std::shared_ptr<Component> Create(const std::string& name);
    // Creates a default component of the same registered type as `component`; null when unregistered.
    static std::shared_ptr<Component> CreateSameType(const Component& component);
};

}  // namespace engine

// Next to a component class, in its namespace: registers it for creation by name and gives
// engine::TypeName<Class>() == FullName. Registration happens in every translation unit that sees the
// macro, so place it in the class's header.
#define ENGINE_REGISTER_COMPONENT(Class, FullName)                                               \
    ENGINE_TYPE_NAME(Class, FullName)                                                            \
    inline const bool engineComponentRegistered_##Class = ::engine::ComponentRegistry::Register( \
        #Class, FullName, typeid(Class),                                                         \
        []() -> std::shared_ptr<::engine::Component> { return std::make_shared<Class>(); });
