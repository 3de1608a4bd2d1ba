#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "devtools/inspector/reflect/Value.h"

namespace reflect {

enum class TypeKind { Primitive, Enum, Text, Class, ValueType, Interface, Array, Delegate, TypeDescriptor };

enum class PrimitiveKind {
    None, Bool, UInt8, Int8, Int16, UInt16, Int32, UInt32, Int64, UInt64, IntPtr, UIntPtr, Char, Float, Double,
    Other
};

// Member selection, combined as bits.
enum BindingFlags : unsigned {
    Instance = 1,
    Static = 2,
    Public = 4,
    NonPublic = 8,
    DeclaredOnly = 16,
};

// A field or a property. Either accessor may be missing; a getter may throw.
struct MemberInfo {
    std::string name;
    const TypeInfo* declaringType = nullptr;
    const TypeInfo* type = nullptr;
    bool isProperty = false;
    bool isStatic = false;
    bool isPublic = true;
    bool isReadOnly = false;  // set only during construction
    bool isConst = false;
    std::function<Value(const Value& owner)> getter;
    std::function<void(const Value& owner, const Value& value)> setter;
    std::vector<Value> attributes;

    bool CanRead() const { return static_cast<bool>(getter); }
    bool CanWrite() const { return static_cast<bool>(setter); }
    // Throws std::logic_error without the accessor.
    Value GetValue(const Value& owner) const;
    void SetValue(const Value& owner, const Value& value) const;
    bool Matches(unsigned flags) const;
};

// A public method without parameters.
struct MethodInfo {
    std::string name;
    const TypeInfo* returnType = nullptr;
    std::function<Value(const Value& owner)> invoke;
};

// The element operations of a collection type; the ones its kind lacks are empty.
struct CollectionOps {
    std::function<int(const Value&)> count;
    std::function<Value(const Value&, int)> getAt;
    std::function<void(const Value&, int, const Value&)> setAt;
    std::function<void(const Value&, int)> resize;  // lists; arrays are replaced instead
    std::function<Value(int)> make;                  // arrays: a new one of that many default elements
    std::function<std::vector<Value>(const Value&)> keys;
    std::function<Value(const Value&, const Value&)> getKey;
    std::function<void(const Value&, const Value&, const Value&)> setKey;
    std::function<std::vector<Value>(const Value&)> elements;  // sets
};

// One registration of a multicast callback: its method's text and its target.
struct DelegateListener {
    std::string method;
    engine::Ref<engine::Object> target;
};

// The runtime's view of one type: what the inspector may know of it.
class TypeInfo {
public:
    std::string fullName;
    std::string name;
    std::string module;  // the game's own classes: TypeRegistry::kGameModule
    TypeKind kind = TypeKind::Class;
    PrimitiveKind primitive = PrimitiveKind::None;
    const TypeInfo* baseType = nullptr;
    std::vector<const TypeInfo*> interfaces;
    bool isGenericDefinition = false;
    const TypeInfo* genericDefinition = nullptr;
    std::vector<const TypeInfo*> genericArguments;
    const TypeInfo* elementType = nullptr;
    int rank = 0;
    std::vector<std::pair<std::string, int64_t>> enumNames;
    std::vector<Value> attributes;
    std::vector<MemberInfo> fields;      // declared by this type, in declaration order
    std::vector<MemberInfo> properties;  // declared by this type
    std::vector<MethodInfo> methods;
    bool engineObject = false;

    // A new default instance; empty when the type has none.
    std::function<Value()> create;
    // On instances of this type (raw pointers from Value::PointerAs).
    std::function<bool(const void*, const void*)> equals;
    std::function<int(const void*, const void*)> compare;  // empty: no natural order
    std::function<std::string(const void*)> text;
    std::function<std::shared_ptr<void>(const void*)> copy;  // value types: a new box
    std::function<int64_t(const void*)> enumValue;
    // From this type's instance to its base type's part.
    std::function<void*(void*)> toBase;
    // From an engine object to this type's part (null when it is not one).
    std::function<void*(engine::Object*)> fromEngineObject;
    CollectionOps collection;
    std::function<std::vector<DelegateListener>(const Value&)> listeners;

    bool IsPrimitive() const { return kind == TypeKind::Primitive; }
    bool IsEnum() const { return kind == TypeKind::Enum; }
    bool IsInterface() const { return kind == TypeKind::Interface; }
    bool IsValueType() const;
    // A reference type: texts, classes, arrays, delegates and type descriptors.
    bool IsClass() const;
    bool IsGenericType() const { return genericDefinition != nullptr; }
    // This type, one of its bases, or one of the interfaces of either, is `other`.
    bool IsAssignableTo(const TypeInfo& other) const;
    bool Implements(const TypeInfo& interfaceType) const;
    const TypeInfo* Root() const;
    // The element operations of this type or of the nearest base that has them (a class derived from a
    // list uses the list's).
    const CollectionOps& Collection() const;

    // Fields or properties selected by `flags` (BindingFlags): declared ones first, then the bases'
    // unless DeclaredOnly.
    std::vector<const MemberInfo*> GetFields(unsigned flags) const;
    std::vector<const MemberInfo*> GetProperties(unsigned flags) const;
    const MemberInfo* FindField(const std::string& memberName, unsigned flags) const;
    const MemberInfo* FindProperty(const std::string& memberName, unsigned flags) const;
    const MethodInfo* FindMethod(const std::string& methodName) const;
    // The first attribute of this type that is `attributeType` or derives from it.
    Value FindAttribute(const TypeInfo& attributeType) const;
    // Text of an enumeration value: its name, the names of its set flags joined by ", ", or its number.
    std::string EnumText(int64_t value) const;
    bool HasFlags() const;
};

}  // namespace reflect
