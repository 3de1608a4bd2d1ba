/*
 * Presents the static members of a described type as a dictionary from member name to value. Size
 * and Keys go through GetMembers, which builds or refreshes a per-type table shared by all
 * instances. Get and Set only look names up in that table, so a type must be listed before its
 * values can be read or written.
 */
#include "devtools/inspector/collections/StaticVisualizer.h"

#include "devtools/inspector/reflect/TypeInfo.h"

namespace DataInspector {

using reflect::MemberInfo;
using reflect::Value;

StaticVisualizer::TypeData& StaticVisualizer::GetMembers(const reflect::TypeInfo& type, const Inspector::Options& options) {
    const unsigned flags = reflect::Static | reflect::Public | reflect::DeclaredOnly |
                           (options.showNonPublicFields ? reflect::NonPublic : 0u);
    TypeData& data = cached[&type];
    // A fresh entry holds flags 0 and so is filled on first use; later, a change of either option
    // rebuilds it.
    if (data.flags != flags || data.hasProperties != options.showProperties) UpdateMembers(type, data, flags, options.showProperties);
    return data;
}

void StaticVisualizer::UpdateMembers(const reflect::TypeInfo& type, TypeData& data, unsigned flags, bool hasProperties) {
    data = TypeData{flags, hasProperties, {}, {}};
    std::vector<const MemberInfo*> listed = type.GetFields(flags);
    if (hasProperties) {
        for (const MemberInfo* property : type.GetProperties(flags)) listed.push_back(property);
    }
    for (const MemberInfo* member : listed) {
        // The map serves lookup by name, while the vector keeps listing order for Keys.
        data.members[member->name] = member;
        data.memberNames.push_back(member->name);
    }
}

int StaticVisualizer::Size(const Value& collection) {
    return static_cast<int>(GetMembers(*collection.Described(), *options_).memberNames.size());
}

std::vector<Value> StaticVisualizer::Keys(const Inspector::Options& options, const Value& collection) {
    std::vector<Value> keys;
    for (const std::string& name : GetMembers(*collection.Described(), options).memberNames) keys.push_back(Value::Text(name));
    return keys;
}

// Gives null both for a type not yet listed and for an unknown name; Get then returns an empty
// value and Set does nothing.
const MemberInfo* StaticVisualizer::Member(const Value& collection, const Value& key) {
    const auto found = cached.find(collection.Described());
    if (found == cached.end()) return nullptr;
    const auto member = found->second.members.find(key.ToText());
    return member == found->second.members.end() ? nullptr : member->second;
}

Value StaticVisualizer::Get(const Value& collection, const Value& key) {
    const MemberInfo* member = Member(collection, key);
    if (member == nullptr) return Value();
    // Static members take an empty instance. Fields are read outside the try, so only getter
    // exceptions become text.
    if (!member->isProperty) return member->GetValue(Value());
    if (!member->CanRead()) return Value::Text("not readable");
    try {
        return member->GetValue(Value());
    } catch (...) {
        return Value::Text("read failed");
    }
}

void StaticVisualizer::Set(const Value& collection, const Value& key, const Value& value) {
    const MemberInfo* member = Member(collection, key);
    if (member == nullptr) return;
    if (!member->isProperty) {
        member->SetValue(Value(), value);
        return;
    }
    if (!member->CanWrite()) return;
    try {
        member->SetValue(Value(), value);
    } catch (...) {
    }
}

}  // namespace DataInspector
