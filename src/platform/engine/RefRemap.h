#pragma once

#include <memory>
#include <unordered_map>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace engine {

// Maps every object of an instantiated tree (scene objects, transforms, components) to its copy.
// A copied component calls it on its Ref members so references inside the tree point into the copy.
class RefRemap {
public:
    void Add(const Object& original, const std::shared_ptr<Object>& copy) { copies_[&original] = copy; }

    // The copy of `ref`'s object when it belongs to the copied tree, else `ref` itself.
    template <class T>
    Ref<T> operator()(const Ref<T>& ref) const {
        const T* object = ref.Get();
        if (object == nullptr) return ref;
        auto found = copies_.find(static_cast<const Object*>(object));
        if (found == copies_.end()) return ref;
        return Ref<T>(std::dynamic_pointer_cast<T>(found->second));
    }

private:
    std::unordered_map<const Object*, std::shared_ptr<Object>> copies_;
};

}  // namespace engine
