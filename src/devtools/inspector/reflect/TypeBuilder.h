/*
 * Turns member pointers, accessor functions and lambdas into the type-erased functions of a
 * TypeInfo. A chain starts with Class, Struct or EngineClass, which adds the type to the registry
 * and binds it to the C++ type; each further call edits that same TypeInfo in place, so no closing
 * call is needed. Member types are resolved at once, while the stored getters and setters run
 * later: they reach the object through Self and convert with ValueTraits. RegisterEnum does the
 * whole job for an enumeration in one call.
 */
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <utility>

#include "devtools/inspector/reflect/TypeOf.h"

namespace reflect {

// An aggregate, so callers can name just the options they change. Add copies the flags into the
// MemberInfo and moves the attributes; Field and StaticField set isConst themselves for a const
// variable.
struct MemberOptions {
    bool isPublic = true;
    bool readOnly = false;  // set only during construction: shown, never written
    bool isConst = false;
    std::vector<Value> attributes = {};
};

// Registers a C++ class, value type or engine class and its members:
//   TypeBuilder<Foo>::Class("Game.Foo").Base<Bar>().Field("count", &Foo::count).Creatable();
// Members are listed in declaration order; the runtime order of a type is the order they are added.
template <class C>
class TypeBuilder {
public:
    static TypeBuilder Class(const std::string& fullName) { return Make(fullName, TypeKind::Class); }
    static TypeBuilder Struct(const std::string& fullName) {
        TypeBuilder builder = Make(fullName, TypeKind::ValueType);
        // Replaces the object base that Make gives to each type.
        builder.type_.baseType = &TypeRegistry::Instance().ValueTypeBase();
        // Gives a new box holding its own C, so editing the copy leaves the source as it was. C
        // must be copyable, and default constructible for create below.
        builder.type_.copy = [](const void* value) -> std::shared_ptr<void> {
            return std::make_shared<C>(*static_cast<const C*>(value));
        };
        builder.type_.create = [] { return Value::Box(TypeOf<C>(), std::make_shared<C>()); };
        return builder;
    }
    // A class the engine owns: held by engine::Ref.
    static TypeBuilder EngineClass(const std::string& fullName) {
        TypeBuilder builder = Make(fullName, TypeKind::Class);
        builder.type_.engineObject = true;
        // The dynamic_cast gives null for an object that is not a C, and otherwise the address of
        // its C part, which can differ from the address passed in under multiple inheritance.
        builder.type_.fromEngineObject = [](engine::Object* object) -> void* { return dynamic_cast<C*>(object); };
        return builder;
    }

    TypeInfo& Info() { return type_; }

    template <class B>
    TypeBuilder& Base() {
        type_.baseType = &TypeOf<B>();
        // Copied at this moment, so the base must have been registered with its final engineObject
        // value beforehand.
        type_.engineObject = type_.baseType->engineObject;
        // The void pointer must go back to C* first, because just the cast from C* to B* knows the
        // offset. If B lies 16 bytes into C, the result is 16 bytes past the input.
        type_.toBase = [](void* object) -> void* { return static_cast<B*>(static_cast<C*>(object)); };
        return *this;
    }
    // A base that is a registered type without a C++ class of its own at this address (a generic list).
    TypeBuilder& BaseType(const TypeInfo& base) {
        // Leaves toBase and engineObject untouched, since there is no C++ base part to convert to.
        type_.baseType = &base;
        return *this;
    }
    TypeBuilder& Interface(const TypeInfo& interfaceType) {
        type_.interfaces.push_back(&interfaceType);
        return *this;
    }
    TypeBuilder& Module(std::string module) {
        type_.module = std::move(module);
        return *this;
    }
    TypeBuilder& Attribute(Value attribute) {
        type_.attributes.push_back(std::move(attribute));
        return *this;
    }

    // A const member is a constant: shown, never written.
    template <class M>
    TypeBuilder& Field(const std::string& name, M C::*member, MemberOptions options = {}) {
        using Plain = std::remove_const_t<M>;
        // M is deduced with its const: for a member "const int limit", M is const int and Plain is
        // int. The field is then registered as int, marked constant and given no setter.
        if constexpr (std::is_const_v<M>) options.isConst = true;
        MemberInfo& field = Add(type_.fields, name, TypeOf<Plain>(), std::move(options));
        // Captures the member pointer rather than an address, so one getter serves every instance.
        field.getter = [member](const Value& owner) { return ValueTraits<Plain>::Read(Self(owner).*member, owner); };
        if constexpr (!std::is_const_v<M>) {
            field.setter = [member](const Value& owner, const Value& value) {
                ValueTraits<M>::Write(Self(owner).*member, value);
            };
        }
        return *this;
    }
    // A std::vector member shown as an array (resized by replacement).
    template <class E>
    TypeBuilder& ArrayField(const std::string& name, std::shared_ptr<std::vector<E>> C::*member,
                            MemberOptions options = {}) {
        MemberInfo& field = Add(type_.fields, name, ArrayOf<E>(), std::move(options));
        field.getter = [member](const Value& owner) -> Value {
            const auto& items = Self(owner).*member;
            // Hands over the same shared vector, not a copy, so element edits through the Value
            // reach the owner. A null member is shown as an empty Value.
            return items ? Value::Object(ArrayOf<E>(), items) : Value();
        };
        field.setter = [member](const Value& owner, const Value& value) {
            auto& items = Self(owner).*member;
            // Shares ownership with the Value while pointing at its vector, so no elements are
            // copied and the array lives as long as either holder. An empty Value resets the
            // member to null.
            items = value ? std::shared_ptr<std::vector<E>>(value.Shared(), &value.As<std::vector<E>>(ArrayOf<E>()))
                          : nullptr;
        };
        return *this;
    }
    // A field given by accessors (a part the class keeps private).
    template <class M>
    TypeBuilder& Field(const std::string& name, M& (*access)(C&), MemberOptions options = {}) {
        // One accessor serves both directions because it returns a reference to the part itself.
        // That is also why it takes a non-const C.
        MemberInfo& field = Add(type_.fields, name, TypeOf<M>(), std::move(options));
        field.getter = [access](const Value& owner) { return ValueTraits<M>::Read(access(Self(owner)), owner); };
        field.setter = [access](const Value& owner, const Value& value) {
            ValueTraits<M>::Write(access(Self(owner)), value);
        };
        return *this;
    }
    // A field shown through what `get(const C&)` returns: a message's field, or a part the class keeps
    // private or in a container the registry does not know (then a copy in one it knows). Never written.
    template <class Get>
    TypeBuilder& ViewField(const std::string& name, Get get, MemberOptions options = {}) {
        using R = std::remove_cvref_t<std::invoke_result_t<Get, const C&>>;
        // Overrides whatever the caller passed. No setter is installed either, so CanWrite is
        // false and SetValue throws.
        options.readOnly = true;
        MemberInfo& field = Add(type_.fields, name, TypeOf<R>(), std::move(options));
        // A temporary returned by get lives until the end of this expression, so Read can use it
        // but must not keep a reference to it. R has const and reference removed, so returning by
        // value or by const reference registers the same type.
        field.getter = [get](const Value& owner) { return ValueTraits<R>::Read(get(Self(owner)), owner); };
        return *this;
    }
    template <class M>
    TypeBuilder& StaticField(const std::string& name, M* variable, MemberOptions options = {}) {
        using Plain = std::remove_const_t<M>;
        if constexpr (std::is_const_v<M>) options.isConst = true;
        MemberInfo& field = Add(type_.fields, name, TypeOf<Plain>(), std::move(options));
        field.isStatic = true;
        // The variable's address is captured, so it must outlive the registered type. The owner
        // plays no part in finding it.
        field.getter = [variable](const Value& owner) { return ValueTraits<Plain>::Read(*variable, owner); };
        if constexpr (!std::is_const_v<M>) {
            field.setter = [variable](const Value&, const Value& value) { ValueTraits<Plain>::Write(*variable, value); };
        }
        return *this;
    }

    // A property read by `get(const C&)` (which may throw) and, when given, written by `set(C&, R)`.
    template <class Get>
    TypeBuilder& Property(const std::string& name, Get get, MemberOptions options = {}) {
        using R = std::remove_cvref_t<std::invoke_result_t<Get, const C&>>;
        // Goes to the properties list, so FindProperty finds it and FindField does not.
        MemberInfo& property = Add(type_.properties, name, TypeOf<R>(), std::move(options));
        property.isProperty = true;
        property.getter = [get](const Value& owner) { return ValueTraits<R>::Read(get(Self(owner)), owner); };
        return *this;
    }
    template <class Get, class Set>
    TypeBuilder& Property(const std::string& name, Get get, Set set, MemberOptions options = {}) {
        using R = std::remove_cvref_t<std::invoke_result_t<Get, const C&>>;
        Property(name, get, std::move(options));
        // Attaches the setter to the entry the call above has just appended, so nothing may be
        // added to the list between the two steps.
        type_.properties.back().setter = [set](const Value& owner, const Value& value) {
            R written{};
            // The value is converted into a local first. If the conversion throws, set is not
            // reached and the owner keeps its old value. R must be default constructible for this.
            ValueTraits<R>::Write(written, value);
            set(Self(owner), written);
        };
        return *this;
    }
    // A property that can be written but not read.
    template <class R>
    TypeBuilder& WriteOnlyProperty(const std::string& name, void (*set)(C&, R), MemberOptions options = {}) {
        // With no getter, CanRead is false and GetValue throws std::logic_error.
        MemberInfo& property = Add(type_.properties, name, TypeOf<R>(), std::move(options));
        property.isProperty = true;
        property.setter = [set](const Value& owner, const Value& value) {
            std::remove_cvref_t<R> written{};
            ValueTraits<std::remove_cvref_t<R>>::Write(written, value);
            set(Self(owner), written);
        };
        return *this;
    }
    template <class Get>
    TypeBuilder& StaticProperty(const std::string& name, Get get, MemberOptions options = {}) {
        using R = std::remove_cvref_t<std::invoke_result_t<Get>>;
        MemberInfo& property = Add(type_.properties, name, TypeOf<R>(), std::move(options));
        property.isProperty = true;
        // Makes Matches test the Static flag instead of Instance.
        property.isStatic = true;
        property.getter = [get](const Value& owner) { return ValueTraits<R>::Read(get(), owner); };
        return *this;
    }
    template <class Get, class Set>
    TypeBuilder& StaticProperty(const std::string& name, Get get, Set set, MemberOptions options = {}) {
        using R = std::remove_cvref_t<std::invoke_result_t<Get>>;
        StaticProperty(name, get, std::move(options));
        // Relies on the static overload above having appended the property last.
        type_.properties.back().setter = [set](const Value&, const Value& value) {
            R written{};
            ValueTraits<R>::Write(written, value);
            set(written);
        };
        return *this;
    }
    template <class Get>
    TypeBuilder& Method(const std::string& name, Get get) {
        using R = std::remove_cvref_t<std::invoke_result_t<Get, const C&>>;
        // Invoked through a const C&, so get must accept a const object.
        type_.methods.push_back({name, &TypeOf<R>(), [get](const Value& owner) {
                                     return ValueTraits<R>::Read(get(Self(owner)), owner);
                                 }});
        return *this;
    }

    // A default instance for "+" (classes; value types always have one).
    TypeBuilder& Creatable() {
        // Wraps the instance with Value::Object, where Struct uses Value::Box for its value types.
        type_.create = [] { return Value::Object(TypeOf<C>(), std::make_shared<C>()); };
        return *this;
    }
    TypeBuilder& Text(std::string (*text)(const C&)) {
        type_.text = [text](const void* value) { return text(*static_cast<const C*>(value)); };
        return *this;
    }

private:
    explicit TypeBuilder(TypeInfo& type) : type_(type) {}

    static TypeBuilder Make(const std::string& fullName, TypeKind kind) {
        TypeRegistry& registry = TypeRegistry::Instance();
        // Splits off the short name at the last dot: "Game.Foo" has it at index 4 and gives "Foo",
        // while a name without a dot is used whole.
        const auto dot = fullName.rfind('.');
        TypeInfo& type = registry.Add(fullName, dot == std::string::npos ? fullName : fullName.substr(dot + 1), kind,
                                      &registry.ObjectType());
        // Done before any member is added, so the C++ type is already bound when the chain goes
        // on.
        registry.Bind(typeid(C), type);
        // Types without a usable == leave equals empty, so callers have to test it before calling.
        if constexpr (std::equality_comparable<C>) {
            type.equals = [](const void* a, const void* b) { return *static_cast<const C*>(a) == *static_cast<const C*>(b); };
        }
        return TypeBuilder(type);
    }

    // Gives a mutable reference to the object behind the Value even though the owner is const.
    // Setters depend on this to change that object and not a copy.
    static C& Self(const Value& owner) { return owner.As<C>(TypeOf<C>()); }

    MemberInfo& Add(std::vector<MemberInfo>& members, const std::string& name, const TypeInfo& memberType,
                    MemberOptions options) {
        MemberInfo member;
        member.name = name;
        // Members keep the address of their type, so the TypeInfo must stay where it is once
        // members are added.
        member.declaringType = &type_;
        member.type = &memberType;
        member.isPublic = options.isPublic;
        member.isReadOnly = options.readOnly;
        member.isConst = options.isConst;
        member.attributes = std::move(options.attributes);
        members.push_back(std::move(member));
        // Valid until the next addition to the same list, which may move the elements. The callers
        // finish with the reference before they return.
        return members.back();
    }

    TypeInfo& type_;
};

// Registers an enumeration with its names in declaration order; `flags` marks a bit set.
template <class E>
const TypeInfo& RegisterEnum(const std::string& fullName, std::vector<std::pair<std::string, E>> names, bool flags = false) {
    TypeRegistry& registry = TypeRegistry::Instance();
    const auto dot = fullName.rfind('.');
    TypeInfo& type = registry.Add(fullName, fullName.substr(dot == std::string::npos ? 0 : dot + 1), TypeKind::Enum,
                                  &registry.EnumBase());
    registry.Bind(typeid(E), type);
    // The order given is kept, and EnumText takes the first match, so of two names with one value
    // the earlier is shown.
    for (const auto& [name, value] : names) type.enumNames.emplace_back(name, static_cast<int64_t>(value));
    // HasFlags looks at the attribute's type alone; the int merely gives the Value something to
    // hold.
    if (flags) type.attributes.push_back(Value::Object(registry.FlagsAttribute(), std::make_shared<int>(0)));
    type.enumValue = [](const void* value) { return static_cast<int64_t>(*static_cast<const E*>(value)); };
    type.equals = [](const void* a, const void* b) { return *static_cast<const E*>(a) == *static_cast<const E*>(b); };
    type.compare = [](const void* a, const void* b) {
        const auto left = static_cast<int64_t>(*static_cast<const E*>(a));
        const auto right = static_cast<int64_t>(*static_cast<const E*>(b));
        // Compares instead of subtracting, since the difference of two 64-bit values can overflow.
        return left < right ? -1 : (left > right ? 1 : 0);
    };
    // Captures the TypeInfo by reference, so it must stay at its address for as long as the
    // function may be called.
    type.text = [&type](const void* value) { return type.EnumText(static_cast<int64_t>(*static_cast<const E*>(value))); };
    type.copy = [](const void* value) -> std::shared_ptr<void> { return std::make_shared<E>(*static_cast<const E*>(value)); };
    type.create = [] { return Value::Box(TypeOf<E>(), std::make_shared<E>()); };
    return type;
}

}  // namespace reflect
