#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace reflect {

class TypeInfo;

// A value as the inspector sees it: absent; a boxed copy of a value type (an edit changes the box, the
// holder writes the box back); a class object shared by pointer (texts, objects, collections); an engine
// object by Ref (reads as absent once destroyed); or a type descriptor.
class Value {
public:
    enum class Holding { Absent, Box, Object, EngineObject, Type };

    Value() = default;
    static Value Box(const TypeInfo& type, std::shared_ptr<void> box);
    static Value Object(const TypeInfo& type, std::shared_ptr<void> object);
    static Value EngineObject(const TypeInfo& type, engine::Ref<engine::Object> object);
    // The runtime type of an engine object, from the registry (its nearest registered class).
    static Value EngineObject(engine::Ref<engine::Object> object);
    static Value Type(const TypeInfo& described);
    // An object someone else owns and keeps alive (absent for null); nothing can watch it weakly.
    static Value Borrowed(const TypeInfo& type, void* object);
    static Value Text(std::string text);

    Holding holding() const;
    bool IsAbsent() const { return holding() == Holding::Absent; }
    explicit operator bool() const { return !IsAbsent(); }

    // The runtime type; null when absent.
    const TypeInfo* RuntimeType() const;
    // The type a descriptor describes; null for other values.
    const TypeInfo* Described() const { return holding_ == Holding::Type ? described_ : nullptr; }
    // The instance as an object of `type` (the runtime type or one of its bases); null when absent.
    void* PointerAs(const TypeInfo& type) const;
    template <class T>
    T& As(const TypeInfo& type) const {
        return *static_cast<T*>(PointerAs(type));
    }
    engine::Object* EngineObjectPointer() const;
    // Shares ownership of the instance (for members that alias it, and weak references).
    std::shared_ptr<void> Shared() const;

    // Same runtime type and equal by that type's equality (class objects without one: same object).
    bool Equals(const Value& other) const;
    // The same instance (boxes and objects by address, engine objects by identity).
    bool SameInstance(const Value& other) const;
    // The text of the value ("" when absent).
    std::string ToText() const;

private:
    Holding holding_ = Holding::Absent;
    const TypeInfo* type_ = nullptr;
    const TypeInfo* described_ = nullptr;
    std::shared_ptr<void> instance_;
    engine::Ref<engine::Object> engineObject_;
};

}  // namespace reflect
