/*
 * Answers queries about a type by following baseType from the type itself towards the root. Types
 * are compared by address, so each must be represented by a single TypeInfo. Member lookups
 * collect pointers into the types' own vectors, which stay valid as long as nothing is added to
 * those vectors. The nearest type comes first, so its member wins over a base's of the same name.
 */
#include "devtools/inspector/reflect/TypeInfo.h"

#include <algorithm>
#include <stdexcept>

#include "devtools/inspector/reflect/TypeRegistry.h"

namespace reflect {

Value MemberInfo::GetValue(const Value& owner) const {
    // Calling an empty std::function would throw std::bad_function_call, which would not name the
    // member.
    if (!getter) throw std::logic_error("Member " + name + " cannot be read");
    return getter(owner);
}

void MemberInfo::SetValue(const Value& owner, const Value& value) const {
    if (!setter) throw std::logic_error("Member " + name + " cannot be written");
    setter(owner, value);
}

bool MemberInfo::Matches(unsigned flags) const {
    // One flag of each pair is needed: Instance with Public (5) selects public instance members,
    // while Public alone (4) selects nothing.
    const bool scope = isStatic ? (flags & Static) != 0 : (flags & Instance) != 0;
    const bool access = isPublic ? (flags & Public) != 0 : (flags & NonPublic) != 0;
    return scope && access;
}

bool TypeInfo::IsValueType() const {
    return kind == TypeKind::ValueType || kind == TypeKind::Primitive || kind == TypeKind::Enum;
}

bool TypeInfo::IsClass() const {
    return !IsValueType() && kind != TypeKind::Interface;
}

bool TypeInfo::Implements(const TypeInfo& interfaceType) const {
    for (const TypeInfo* at = this; at != nullptr; at = at->baseType) {
        for (const TypeInfo* own : at->interfaces) {
            // The recursion covers interfaces that extend other interfaces. A type is not reported
            // as implementing itself; IsAssignableTo handles that case.
            if (own == &interfaceType || own->Implements(interfaceType)) return true;
        }
    }
    return false;
}

bool TypeInfo::IsAssignableTo(const TypeInfo& other) const {
    for (const TypeInfo* at = this; at != nullptr; at = at->baseType) {
        if (at == &other) return true;
    }
    return Implements(other);
}

const TypeInfo* TypeInfo::Root() const {
    const TypeInfo* at = this;
    while (at->baseType != nullptr) at = at->baseType;
    return at;
}

const CollectionOps& TypeInfo::Collection() const {
    for (const TypeInfo* at = this; at != nullptr; at = at->baseType) {
        // A filled count marks a type as having collection operations.
        if (at->collection.count) return at->collection;
    }
    // Without any in the chain this is the type's own empty set, so callers must test a function
    // before using it.
    return collection;
}

namespace {

std::vector<const MemberInfo*> Select(const TypeInfo& type, unsigned flags,
                                      std::vector<MemberInfo> TypeInfo::*members) {
    std::vector<const MemberInfo*> selected;
    for (const TypeInfo* at = &type; at != nullptr; at = at->baseType) {
        for (const MemberInfo& member : at->*members) {
            if (member.Matches(flags)) selected.push_back(&member);
        }
        // Checked after the first pass, so the type's own members are still included.
        if (flags & DeclaredOnly) break;
    }
    return selected;
}

const MemberInfo* FindNamed(const std::vector<const MemberInfo*>& members, const std::string& name) {
    const auto found = std::find_if(members.begin(), members.end(), [&](auto* m) { return m->name == name; });
    return found == members.end() ? nullptr : *found;
}

}  // namespace

std::vector<const MemberInfo*> TypeInfo::GetFields(unsigned flags) const {
    return Select(*this, flags, &TypeInfo::fields);
}

std::vector<const MemberInfo*> TypeInfo::GetProperties(unsigned flags) const {
    return Select(*this, flags, &TypeInfo::properties);
}

const MemberInfo* TypeInfo::FindField(const std::string& memberName, unsigned flags) const {
    return FindNamed(GetFields(flags), memberName);
}

const MemberInfo* TypeInfo::FindProperty(const std::string& memberName, unsigned flags) const {
    return FindNamed(GetProperties(flags), memberName);
}

const MethodInfo* TypeInfo::FindMethod(const std::string& methodName) const {
    for (const TypeInfo* at = this; at != nullptr; at = at->baseType) {
        for (const MethodInfo& method : at->methods) {
            if (method.name == methodName) return &method;
        }
    }
    return nullptr;
}

Value TypeInfo::FindAttribute(const TypeInfo& attributeType) const {
    for (const Value& attribute : attributes) {
        // Looks at this type's own attributes; those of its bases are not searched.
        if (attribute.RuntimeType()->IsAssignableTo(attributeType)) return attribute;
    }
    return Value();
}

bool TypeInfo::HasFlags() const {
    return static_cast<bool>(FindAttribute(TypeRegistry::Instance().FlagsAttribute()));
}

std::string TypeInfo::EnumText(int64_t value) const {
    // An exact match goes first, so a named combination or a named zero is shown by that name.
    for (const auto& [enumName, enumValue] : enumNames) {
        if (enumValue == value) return enumName;
    }
    if (HasFlags() && value != 0) {
        std::vector<std::pair<int64_t, std::string>> set;
        int64_t covered = 0;
        for (const auto& [enumName, enumValue] : enumNames) {
            // Takes names whose bits are all set in the value. With A=1, B=2 and C=4, the value 5
            // collects A and C.
            if (enumValue != 0 && (value & enumValue) == enumValue) set.emplace_back(enumValue, enumName), covered |= enumValue;
        }
        // Bits without a name make the text fall back to the number: with those names, 9 covers
        // just 1 and gives "9".
        if (covered == value) {
            // Orders by value and then by name, whatever the declaration order.
            std::sort(set.begin(), set.end());
            std::string text;
            for (const auto& entry : set) text += (text.empty() ? "" : ", ") + entry.second;
            return text;
        }
    }
    return std::to_string(value);
}

}  // namespace reflect
