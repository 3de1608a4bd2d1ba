/*
 * Keeps component factories in two maps, by name for Create and by dynamic type for
 * CreateSameType. Both lookups copy the factory out under the lock and call it after release, so a
 * component's constructor may use the registry itself.
 */
#include "platform/engine/ComponentRegistry.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/engine/Component.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, ComponentRegistry::Factory> byName;
    std::unordered_map<std::type_index, ComponentRegistry::Factory> byType;
};

Registry& TheRegistry() {
    // Built on first use, because registrations run during static initialisation, before any fixed
    // point in this unit is guaranteed.
    static Registry registry;
    return registry;
}

// The factory under `key` in one of the registry's maps, copied out under the lock; empty when missing.
template <class Map, class Key>
ComponentRegistry::Factory FindFactory(Map Registry::*map, const Key& key) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = (registry.*map).find(key);
    return found == (registry.*map).end() ? ComponentRegistry::Factory() : found->second;
}

std::shared_ptr<Component> CreateWith(const ComponentRegistry::Factory& factory) {
    return factory ? factory() : nullptr;
}

}  // namespace

bool ComponentRegistry::Register(const std::string& className, const std::string& fullName,
                                 std::type_index type, Factory factory) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Registering a name again replaces its factory. The last store may move because the earlier
    // two copied.
    registry.byName[className] = factory;
    registry.byName[fullName] = factory;
    registry.byType[type] = std::move(factory);
    return true;
}

std::shared_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    return CreateWith(FindFactory(&Registry::byName, name));
}

std::shared_ptr<Component> ComponentRegistry::CreateSameType(const Component& component) {
    // typeid of a polymorphic reference gives the derived class, not Component.
    return CreateWith(FindFactory(&Registry::byType, std::type_index(typeid(component))));
}

}  // namespace engine
