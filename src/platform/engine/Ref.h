#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/engine/NullReference.h"

namespace engine {

// Weak handle to an engine object. Reads as null once the object is destroyed; dereferencing a null
// or dead Ref throws NullReference. Equality compares the objects as Get() sees them, so every dead
// Ref equals a null Ref (the game's "missing object" test); use !ref or == nullptr to test for missing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(const std::shared_ptr<T>& object) : object_(object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : object_(other.object_) {}

    // Handle to an object the engine owns (or any Object held by a shared_ptr); null for nullptr.
    static Ref From(T* object) {
        if (object == nullptr) return Ref();
        return Ref(std::static_pointer_cast<T>(object->shared_from_this()));
    }

    T* Get() const {
        auto locked = object_.lock();
        if (!locked || locked->IsDestroyed()) return nullptr;
        return locked.get();
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    template <class U>
    Ref<U> As() const {
        T* object = Get();
        if (object == nullptr) return Ref<U>();
        return Ref<U>(std::dynamic_pointer_cast<U>(object_.lock()));
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    T* Checked() const {
        T* object = Get();
        if (object == nullptr) throw NullReference();
        return object;
    }

    std::weak_ptr<T> object_;
};

}  // namespace engine
