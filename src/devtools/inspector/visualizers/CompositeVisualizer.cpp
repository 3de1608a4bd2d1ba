/*
 * Draws an object as a type-name row and, beneath it, one row per field and optional property,
 * working through the type's reflected members. InspectChildren gathers the fields with
 * CollectFields, which calls AppendFields once per group of flags, then hands each member to
 * InspectField or InspectProperty. Both read the member from the owner and pass it back into
 * Inspector::Inspect, so nested objects recurse from there. Only fields carry an edit back to the
 * owner, through a callback.
 */
#include "devtools/inspector/visualizers/CompositeVisualizer.h"

#include <algorithm>

#include "devtools/inspector/GUITools.h"
#include "devtools/inspector/IMark.h"
#include "devtools/inspector/TypeTools.h"
#include "devtools/inspector/reflect/TypeOf.h"
#include "platform/engine/gui/ImmediateGui.h"

namespace DataInspector {

using reflect::MemberInfo;
using reflect::TypeInfo;
using reflect::Value;

// The name comes from the type passed in, not from the value's runtime type. An absent value of
// type Foo reads "null [Foo]", and "null []" when no type is passed either.
bool CompositeVisualizer::InspectSelf(Inspector&, const std::string&, Value& value, const TypeInfo* type) {
    const std::string typeName = type == nullptr ? std::string() : type->name;
    engine::ImmediateGui::Label(value ? typeName : "null [" + typeName + "]");
    engine::ImmediateGui::FlexibleSpace();
    return false;
}

// Recurses to the base before adding its own fields, so for C : B : A the order is A, B, C. The
// recursion stops below the registry's root object type, whose fields are listed only when it is
// itself the type asked for. DeclaredOnly keeps each level to its own fields; without it inherited
// ones would appear once per level.
void CompositeVisualizer::AppendFields(const TypeInfo& type, unsigned flags, std::vector<const MemberInfo*>& fields) {
    const TypeInfo* root = &reflect::TypeRegistry::Instance().ObjectType();
    if (type.baseType != nullptr && type.baseType != root && &type != root) AppendFields(*type.baseType, flags, fields);
    for (const MemberInfo* field : type.GetFields(flags | reflect::DeclaredOnly)) fields.push_back(field);
}

std::vector<const MemberInfo*> CompositeVisualizer::CollectFields(const TypeInfo& type, const Inspector::Options& options) {
    std::vector<const MemberInfo*> fields;
    if (options.showStaticFields) {
        AppendFields(type, reflect::Static | reflect::Public, fields);
        if (options.showNonPublicFields) AppendFields(type, reflect::Static | reflect::NonPublic, fields);
    }
    // Each call walks the whole base chain, so unsorted output is grouped by visibility first:
    // public fields of all levels come before the first non-public one.
    AppendFields(type, reflect::Instance | reflect::Public, fields);
    if (options.showNonPublicFields) AppendFields(type, reflect::Instance | reflect::NonPublic, fields);
    if (options.sortFields) {
        // std::sort is not stable, so a derived field and a base field of the same name may come
        // out in either order.
        std::sort(fields.begin(), fields.end(), [](const MemberInfo* a, const MemberInfo* b) { return a->name < b->name; });
    }
    return fields;
}

// Both type and inspector.options are dereferenced unchecked and must be set. A change does not
// end the loops: later rows still have to be drawn.
bool CompositeVisualizer::InspectChildren(Inspector& inspector, const std::string& path, Value& value, const TypeInfo* type) {
    bool changed = false;
    for (const MemberInfo* field : CollectFields(*type, *inspector.options)) {
        if (InspectField(inspector, path, value, *field, "")) changed = true;
    }
    if (inspector.options->showProperties) {
        for (const MemberInfo* property : type->GetProperties(reflect::Instance | reflect::Public | reflect::NonPublic)) {
            if (InspectProperty(inspector, path, value, *property)) changed = true;
        }
    }
    return changed;
}

bool CompositeVisualizer::InspectField(Inspector& inspector, const std::string& path, const Value& owner,
                                       const MemberInfo& field, const std::string& labelPrefix, MemberRow row) {
    const Value fieldValue = field.GetValue(owner);
    const bool readOnly = field.isReadOnly || field.isConst || !field.CanWrite();
    const bool composite = row == MemberRow::Composite;
    // A composite row prefers the runtime type, so a field declared as a base class shows the
    // members of the object it really holds. An absent value has no runtime type and falls back to
    // the declared one.
    const TypeInfo* rowType = fieldValue && composite ? fieldValue.RuntimeType() : field.type;
    const Value mark = composite ? TypeTools::GetAttribute(field.attributes, reflect::TypeOf<IMark>()) : Value();
    bool fired = false;
    Value recorded;
    Inspector::ValueChanged record;
    // The callback stays empty for a read-only field. Otherwise it captures locals by reference,
    // so it must not be kept beyond the Inspect call.
    if (!readOnly) record = [&](const Value& changed) { fired = true, recorded = changed; };
    inspector.Inspect(labelPrefix + field.name, path + "." + field.name, fieldValue, rowType, mark, record);
    // Inspect's own result is ignored: only a fired callback counts as a change, and the last
    // value it recorded is written once, after the row is finished.
    if (!fired) return false;
    field.SetValue(owner, recorded);
    return true;
}

bool CompositeVisualizer::InspectProperty(Inspector& inspector, const std::string& path, const Value& owner,
                                          const MemberInfo& property, MemberRow row) {
    const bool obsolete = row == MemberRow::EngineObject &&
                          TypeTools::GetAttribute(property.attributes, reflect::TypeRegistry::Instance().ObsoleteAttribute());
    if (!property.CanRead() || obsolete) {
        GUITools::LabelField(property.name, "unreadable");
        return false;
    }
    Value propertyValue;
    // A getter runs real code on each draw. If it throws, the row is left out and the remaining
    // members are still drawn.
    try {
        propertyValue = property.GetValue(owner);
    } catch (...) {
        return false;
    }
    return inspector.Inspect(property.name, path + "." + property.name, propertyValue);
}

}  // namespace DataInspector
