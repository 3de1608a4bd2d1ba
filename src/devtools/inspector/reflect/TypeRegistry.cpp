/*
 * Builds and serves the table that ties C++ types and full names to TypeInfo records. The
 * constructor adds the root classes, then the primitives, then the text, delegate, attribute and
 * collection types, in that order because later steps use bases made by earlier ones. Instance()
 * then runs the devtools registration once on the constructed registry. After that, Instantiate
 * and ArrayOf add generic instances and arrays on demand. Add places every record in one owning
 * list, and the lookup maps hold plain pointers into it.
 */
#include "devtools/inspector/reflect/TypeRegistry.h"

#include <stdexcept>

#include "devtools/inspector/reflect/CultureNumbers.h"
#include "devtools/inspector/reflect/DevtoolsTypes.h"
#include "devtools/inspector/reflect/NativeInt.h"
#include "devtools/inspector/reflect/TypeOf.h"
#include "framework/text/Culture.h"

namespace reflect {

namespace {

// The order of the branches matters. bool and char come first because they would otherwise print
// as numbers: 'A' gives "A", not 65. Floating types precede the signed test because
// std::is_signed_v<float> is true, and 2.5 would be cut to 2. Integers are widened by signedness,
// so int8_t -5 stays -5 and uint8_t 200 stays 200.
template <class T>
std::string NumberText(T value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_same_v<T, NativeInt>) {
        return CultureNumbers::Text(static_cast<int64_t>(value.value), Culture::Current());
    } else if constexpr (std::is_same_v<T, NativeUInt>) {
        return CultureNumbers::Text(static_cast<uint64_t>(value.value), Culture::Current());
    } else if constexpr (std::is_floating_point_v<T>) {
        return CultureNumbers::Text(value, Culture::Current());
    } else if constexpr (std::is_signed_v<T>) {
        return CultureNumbers::Text(static_cast<int64_t>(value), Culture::Current());
    } else {
        return CultureNumbers::Text(static_cast<uint64_t>(value), Culture::Current());
    }
}

template <class T>
void AddPrimitive(TypeRegistry& registry, const char* name, PrimitiveKind kind) {
    TypeInfo& type = registry.Add(std::string("System.") + name, name, TypeKind::Primitive, &registry.ValueTypeBase());
    registry.Bind(typeid(T), type);
    type.primitive = kind;
    // These callbacks cast without checking, so both pointers must refer to a T. Value::Equals
    // ensures this by comparing the types first.
    type.equals = [](const void* a, const void* b) { return *static_cast<const T*>(a) == *static_cast<const T*>(b); };
    type.compare = [](const void* a, const void* b) {
        const T& left = *static_cast<const T*>(a);
        const T& right = *static_cast<const T*>(b);
        // Built from operator< alone. For a floating NaN neither side is less, so this gives 0
        // although equals gives false.
        return left < right ? -1 : (right < left ? 1 : 0);
    };
    type.text = [](const void* value) { return NumberText(*static_cast<const T*>(value)); };
    type.copy = [](const void* value) -> std::shared_ptr<void> { return std::make_shared<T>(*static_cast<const T*>(value)); };
    // TypeOf<T>() must stay inside the callback. It goes through Instance(), and calling it here,
    // while the constructor is running, would re-enter the static registry being built. The
    // created value is zero or false.
    type.create = [] { return Value::Box(TypeOf<T>(), std::make_shared<T>()); };
}

}  // namespace

// `ready` is set before RegisterDevtoolsTypes() runs, so a nested call to Instance(), such as the
// one in TypeOf, returns at once and does not start the registration again. Such a call sees a
// registry that is only partly filled. The constructor itself must not call Instance(), because
// `ready` is still null then.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry* ready = nullptr;
    if (ready != nullptr) return *ready;
    static TypeRegistry registry;
    ready = &registry;
    RegisterDevtoolsTypes();
    return registry;
}

TypeRegistry::TypeRegistry() {
    object_ = &Add("System.Object", "Object", TypeKind::Class, nullptr);
    valueType_ = &Add("System.ValueType", "ValueType", TypeKind::Class, object_);
    enum_ = &Add("System.Enum", "Enum", TypeKind::Class, valueType_);
    // Needs valueType_ to be set, as ValueTypeBase() dereferences it.
    AddPrimitives();
    AddRuntimeTypes();
}

// Each exact C++ type gets its own record: plain char is "Char", while int8_t and uint8_t are
// different types and become "SByte" and "Byte".
void TypeRegistry::AddPrimitives() {
    AddPrimitive<bool>(*this, "Boolean", PrimitiveKind::Bool);
    AddPrimitive<uint8_t>(*this, "Byte", PrimitiveKind::UInt8);
    AddPrimitive<int8_t>(*this, "SByte", PrimitiveKind::Int8);
    AddPrimitive<int16_t>(*this, "Int16", PrimitiveKind::Int16);
    AddPrimitive<uint16_t>(*this, "UInt16", PrimitiveKind::UInt16);
    AddPrimitive<int32_t>(*this, "Int32", PrimitiveKind::Int32);
    AddPrimitive<uint32_t>(*this, "UInt32", PrimitiveKind::UInt32);
    AddPrimitive<int64_t>(*this, "Int64", PrimitiveKind::Int64);
    AddPrimitive<uint64_t>(*this, "UInt64", PrimitiveKind::UInt64);
    AddPrimitive<NativeInt>(*this, "IntPtr", PrimitiveKind::IntPtr);
    AddPrimitive<NativeUInt>(*this, "UIntPtr", PrimitiveKind::UIntPtr);
    AddPrimitive<char>(*this, "Char", PrimitiveKind::Char);
    AddPrimitive<float>(*this, "Single", PrimitiveKind::Float);
    AddPrimitive<double>(*this, "Double", PrimitiveKind::Double);
}

void TypeRegistry::AddRuntimeTypes() {
    TypeInfo& text = Add("System.String", "String", TypeKind::Text, object_);
    Bind(typeid(std::string), text);
    text.equals = [](const void* a, const void* b) {
        return *static_cast<const std::string*>(a) == *static_cast<const std::string*>(b);
    };
    // std::string::compare may return any negative or positive number, so only the sign counts,
    // unlike the -1, 0 and 1 of the primitives.
    text.compare = [](const void* a, const void* b) {
        return static_cast<const std::string*>(a)->compare(*static_cast<const std::string*>(b));
    };
    text.text = [](const void* value) { return *static_cast<const std::string*>(value); };
    text_ = &text;

    typeDescriptor_ = &Add("System.Type", "Type", TypeKind::Class, object_);
    // This is the type that Value::Type gives to a value describing another type.
    runtimeType_ = &Add("System.RuntimeType", "RuntimeType", TypeKind::TypeDescriptor, typeDescriptor_);
    multicastDelegate_ = &Add("System.MulticastDelegate", "MulticastDelegate", TypeKind::Class, object_);
    TypeInfo& listener = Add("Engine.EventListener", "EventListener", TypeKind::Delegate, multicastDelegate_);
    Bind(typeid(DelegateListener), listener);
    // A lone listener answers with a list of one, so it can be read through the same callback as a
    // whole event.
    listener.listeners = [](const Value& value) {
        return std::vector<DelegateListener>{value.As<DelegateListener>(TypeOf<DelegateListener>())};
    };
    eventListener_ = &listener;
    array_ = &Add("System.Array", "Array", TypeKind::Class, object_);
    attribute_ = &Add("System.Attribute", "Attribute", TypeKind::Class, object_);
    flags_ = &Add("System.FlagsAttribute", "FlagsAttribute", TypeKind::Class, attribute_);
    obsolete_ = &Add("System.ObsoleteAttribute", "ObsoleteAttribute", TypeKind::Class, attribute_);
    dictionaryInterface_ = &Add("System.Collections.IDictionary", "IDictionary", TypeKind::Interface, nullptr);
    // The definitions are not bound to C++ types. They are kept in these fields for Instantiate,
    // which takes the names of its instances from them.
    for (auto [slot, fullName, name] : {std::tuple{&listDefinition_, "System.Collections.Generic.List`1", "List`1"},
                                        std::tuple{&dictionaryDefinition_, "System.Collections.Generic.Dictionary`2",
                                                   "Dictionary`2"},
                                        std::tuple{&hashSetDefinition_, "System.Collections.Generic.HashSet`1",
                                                   "HashSet`1"}}) {
        TypeInfo& definition = Add(fullName, name, TypeKind::Class, object_);
        definition.isGenericDefinition = true;
        *slot = &definition;
    }
}

// Full names are unique, and a repeated one throws before anything is stored. The returned
// reference stays valid as more types are added, because each record has its own heap allocation.
TypeInfo& TypeRegistry::Add(std::string fullName, std::string name, TypeKind kind, const TypeInfo* baseType) {
    if (byName_.contains(fullName)) throw std::logic_error("Type registered twice: " + fullName);
    auto type = std::make_unique<TypeInfo>();
    type->fullName = std::move(fullName);
    type->name = std::move(name);
    type->kind = kind;
    type->baseType = baseType;
    // The flag is copied now, so a base must have it set before its subclasses are added; a later
    // change does not reach them.
    if (baseType != nullptr) type->engineObject = baseType->engineObject;
    // The key is read from the record because the parameter has already been moved from.
    byName_[type->fullName] = type.get();
    types_.push_back(std::move(type));
    return *types_.back();
}

// Binding the same C++ type again replaces the earlier entry. Several C++ types may be bound to
// one record.
void TypeRegistry::Bind(std::type_index cppType, const TypeInfo& type) {
    byCppType_[cppType] = &type;
}

const TypeInfo* TypeRegistry::Find(std::type_index cppType) const {
    const auto found = byCppType_.find(cppType);
    return found == byCppType_.end() ? nullptr : found->second;
}

const TypeInfo& TypeRegistry::Required(std::type_index cppType) const {
    if (const TypeInfo* type = Find(cppType)) return *type;
    throw std::logic_error(std::string("Type not registered for inspection: ") + cppType.name());
}

const TypeInfo* TypeRegistry::FindByName(const std::string& fullName) const {
    const auto found = byName_.find(fullName);
    return found == byName_.end() ? nullptr : found->second;
}

// A name has at most one record, so a different module means null and no further search.
const TypeInfo* TypeRegistry::FindByName(const std::string& fullName, const std::string& module) const {
    const TypeInfo* type = FindByName(fullName);
    return type != nullptr && type->module == module ? type : nullptr;
}

const TypeInfo& TypeRegistry::Instantiate(std::type_index cppType, const TypeInfo& definition,
                                          std::vector<const TypeInfo*> arguments,
                                          const std::function<void(TypeInfo&)>& fill) {
    // Covers a C++ type that was bound before this call; its record is returned as it is and
    // `fill` is not run.
    if (const TypeInfo* known = Find(cppType)) return *known;
    std::string names;
    // A Dictionary`2 over Int32 and String becomes
    // "System.Collections.Generic.Dictionary`2[System.Int32,System.String]", while its short name
    // stays "Dictionary`2". The names must be collected before `arguments` is moved into the
    // record.
    for (const TypeInfo* argument : arguments) names += (names.empty() ? "" : ",") + argument->fullName;
    TypeInfo& type = Add(definition.fullName + "[" + names + "]", definition.name, TypeKind::Class, object_);
    type.genericDefinition = &definition;
    type.genericArguments = std::move(arguments);
    // Bound before `fill` runs, so a registry lookup made during filling finds this record and
    // does not add a second one.
    Bind(cppType, type);
    fill(type);
    return type;
}

const TypeInfo& TypeRegistry::ArrayOf(const TypeInfo& element, const std::function<void(TypeInfo&)>& fill) {
    // Arrays are keyed by the address of the element's record, so the same element always yields
    // the same array type. For Int32 the name is "System.Int32[]".
    if (const auto found = arrays_.find(&element); found != arrays_.end()) return *found->second;
    TypeInfo& type = Add(element.fullName + "[]", element.name + "[]", TypeKind::Array, array_);
    type.elementType = &element;
    type.rank = 1;
    arrays_[&element] = &type;
    fill(type);
    return type;
}

namespace detail {

// Each dictionary instance points at the same interface record, whatever its key and value types.
void FillDictionary(TypeInfo& dictionary) {
    dictionary.interfaces.push_back(&TypeRegistry::Instance().NonGenericDictionary());
}

}  // namespace detail

}  // namespace reflect
