/*
 * Implements a handle that pairs an object with its TypeInfo and records how it is held: absent,
 * boxed, shared, engine object or type description. The static factories choose the holding and
 * fill only the fields it uses. The readers then ask holding() instead of the raw field, because
 * an engine reference that tests empty counts as absent. Typed access, equality and text rely on
 * callbacks in the TypeInfo, which receive untyped pointers.
 */
#include "devtools/inspector/reflect/Value.h"

#include <typeinfo>

#include "devtools/inspector/reflect/TypeInfo.h"
#include "devtools/inspector/reflect/TypeRegistry.h"

namespace reflect {

// The box must not be null; unlike Object, this does not turn a null pointer into an absent value.
Value Value::Box(const TypeInfo& type, std::shared_ptr<void> box) {
    Value value;
    value.holding_ = Holding::Box;
    value.type_ = &type;
    value.instance_ = std::move(box);
    return value;
}

Value Value::Object(const TypeInfo& type, std::shared_ptr<void> object) {
    Value value;
    if (!object) return value;
    value.holding_ = Holding::Object;
    value.type_ = &type;
    value.instance_ = std::move(object);
    return value;
}

Value Value::EngineObject(const TypeInfo& type, engine::Ref<engine::Object> object) {
    Value value;
    if (!object) return value;
    value.holding_ = Holding::EngineObject;
    value.type_ = &type;
    value.engineObject_ = std::move(object);
    return value;
}

// Tries the object's exact dynamic class first and scans the registry only when that class is not
// registered.
Value Value::EngineObject(engine::Ref<engine::Object> object) {
    engine::Object* live = object.Get();
    if (live == nullptr) return Value();
    const TypeRegistry& registry = TypeRegistry::Instance();
    if (const TypeInfo* exact = registry.Find(typeid(*live))) return EngineObject(*exact, object);
    // The nearest registered class: the most derived one the object converts to.
    const TypeInfo* nearest = nullptr;
    // Starts below zero so that a match without a base, at depth 0, can still win. If an
    // unregistered class derives from B (depth 2), which derives from A (depth 1), both match and
    // B is chosen. On a tie the type registered first stays.
    int nearestDepth = -1;
    for (const auto& type : registry.All()) {
        if (!type->fromEngineObject || type->fromEngineObject(live) == nullptr) continue;
        int depth = 0;
        for (const TypeInfo* base = type->baseType; base != nullptr; base = base->baseType) ++depth;
        if (depth > nearestDepth) nearest = type.get(), nearestDepth = depth;
    }
    return nearest == nullptr ? Value() : EngineObject(*nearest, object);
}

Value Value::Type(const TypeInfo& described) {
    Value value;
    value.holding_ = Holding::Type;
    value.type_ = &TypeRegistry::Instance().RuntimeTypeDescriptor();
    value.described_ = &described;
    return value;
}

Value Value::Borrowed(const TypeInfo& type, void* object) {
    // Aliasing an empty shared_ptr gives a non-null pointer with no control block, so it passes
    // Object's null test but never deletes the object. A null `object` gives an absent value.
    return Object(type, std::shared_ptr<void>(std::shared_ptr<void>(), object));
}

Value Value::Text(std::string text) {
    return Object(TypeRegistry::Instance().TextType(), std::make_shared<std::string>(std::move(text)));
}

Value::Holding Value::holding() const {
    if (holding_ == Holding::EngineObject && !engineObject_) return Holding::Absent;
    return holding_;
}

const TypeInfo* Value::RuntimeType() const {
    return IsAbsent() ? nullptr : type_;
}

// Returns null only for an absent value or a null instance; a type that does not fit throws
// std::bad_cast.
void* Value::PointerAs(const TypeInfo& type) const {
    switch (holding()) {
    case Holding::Absent:
        return nullptr;
    case Holding::EngineObject:
        if (type.fromEngineObject) {
            if (void* part = type.fromEngineObject(engineObject_.Get())) return part;
        }
        throw std::bad_cast();
    case Holding::Type:
        if (type_->IsAssignableTo(type)) return const_cast<TypeInfo*>(described_);
        throw std::bad_cast();
    default:
        break;
    }
    void* part = instance_.get();
    // Climbs from the registered type to the requested one, adjusting the address at each step:
    // from C through B to A it applies C's toBase, then B's. A type without toBase ends the climb,
    // since the address of its base part is not known.
    for (const TypeInfo* at = type_; at != nullptr; at = at->baseType) {
        if (at == &type) return part;
        if (!at->toBase) break;
        part = at->toBase(part);
    }
    throw std::bad_cast();
}

engine::Object* Value::EngineObjectPointer() const {
    return holding() == Holding::EngineObject ? engineObject_.Get() : nullptr;
}

std::shared_ptr<void> Value::Shared() const {
    // Joins the ownership the engine object already has. For a type description the result is
    // empty, as instance_ is not set.
    if (holding() == Holding::EngineObject) return engineObject_.Get()->shared_from_this();
    return instance_;
}

bool Value::Equals(const Value& other) const {
    if (IsAbsent() || other.IsAbsent()) return IsAbsent() == other.IsAbsent();
    // Types must match exactly, so an Int32 5 and an Int64 5 are not equal. This also guarantees
    // that the equals callback gets two pointers of its own type.
    if (type_ != other.type_) return false;
    if (holding() == Holding::Type) return described_ == other.described_;
    if (holding() == Holding::EngineObject) return SameInstance(other);
    if (type_->equals) return type_->equals(instance_.get(), other.instance_.get());
    return SameInstance(other);
}

// Two boxes that each hold 5 are equal but not the same instance. Two absent values are equal too,
// yet this returns false for them.
bool Value::SameInstance(const Value& other) const {
    if (IsAbsent() || other.IsAbsent()) return false;
    if (holding() == Holding::EngineObject) return engineObject_ == other.engineObject_;
    if (holding() == Holding::Type) return described_ == other.described_;
    return instance_.get() == other.instance_.get();
}

std::string Value::ToText() const {
    switch (holding()) {
    case Holding::Absent:
        return {};
    case Holding::Type:
        return described_->fullName;
    case Holding::EngineObject:
        return engineObject_->Name() + " (" + type_->fullName + ")";
    default:
        // Falls back to the type's full name when it has no text callback.
        return type_->text ? type_->text(instance_.get()) : type_->fullName;
    }
}

}  // namespace reflect
