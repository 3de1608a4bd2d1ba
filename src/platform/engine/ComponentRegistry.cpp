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
    static Registry registry;
    return registry;
}

}  // namespace

bool ComponentRegistry::Register(const std::string& className, const std::string& fullName,
                                 std::type_index type, Factory factory) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.byName[className] = factory;
    registry.byName[fullName] = factory;
    registry.byType[type] = std::move(factory);
    return true;
}

std::shared_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    Factory factory;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        auto found = registry.byName.find(name);
        if (found == registry.byName.end()) return nullptr;
        factory = found->second;
    }
    return factory();
}

std::shared_ptr<Component> ComponentRegistry::CreateSameType(const Component& component) {
    Factory factory;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        auto found = registry.byType.find(std::type_index(typeid(component)));
        if (found == registry.byType.end()) return nullptr;
        factory = found->second;
    }
    return factory();
}

}  // namespace engine
