/*
 * Static helpers over the type records, used to find element types, build and resize values, and
 * read members by name. They keep no state between calls. ResizeArray fills added slots through
 * CreateInstance, and FindGenericParamType starts from the ancestor that FindGenerticAncestor
 * finds. A failed lookup yields null or an absent value, while a creation or conversion that
 * cannot be done throws.
 */
#include "devtools/inspector/TypeTools.h"

#include <algorithm>

#include "devtools/inspector/InspectorErrors.h"
#include "devtools/inspector/reflect/TypeRegistry.h"

namespace DataInspector {

using reflect::TypeInfo;
using reflect::TypeRegistry;
using reflect::Value;

// Definitions are matched by address, so `definition` must be the very object the types'
// genericDefinition points to.
const TypeInfo* TypeTools::FindGenerticAncestor(const TypeInfo* type, const TypeInfo& definition) {
    for (const TypeInfo* at = type; at != nullptr; at = at->baseType) {
        if (at->genericDefinition == &definition) return at;
    }
    return nullptr;
}

const TypeInfo* TypeTools::FindGenericParamType(const TypeInfo* type, const TypeInfo& definition, int index) {
    const TypeInfo* ancestor = FindGenerticAncestor(type, definition);
    if (ancestor == nullptr || index < 0 || index >= static_cast<int>(ancestor->genericArguments.size())) return nullptr;
    return ancestor->genericArguments[index];
}

Value TypeTools::ResizeArray(const Value& array, int newCount) {
    if (newCount < 0) throw ArgumentError("newCount must not be negative");
    if (!array) throw ArgumentNullError("array");
    const TypeInfo& type = *array.RuntimeType();
    Value resized = type.collection.make(newCount);
    const int oldCount = type.collection.count(array);
    // Growing from 3 to 5 copies indices 0 to 2 and creates 3 and 4; shrinking from 3 to 2 ends
    // before the last old element. Growth throws MissingMethodError when the element type has no
    // default instance.
    for (int i = 0; i < newCount; ++i) {
        type.collection.setAt(resized, i, i < oldCount ? type.collection.getAt(array, i) : CreateInstance(*type.elementType));
    }
    return resized;
}

void TypeTools::TrySort(std::vector<Value>& keys) {
    try {
        // Only two present keys of one type with a compare function can be ordered; another pair
        // ends the sort by throwing. The catch keeps that from the caller, who must then not rely
        // on the order.
        std::sort(keys.begin(), keys.end(), [](const Value& a, const Value& b) {
            const TypeInfo* type = a.RuntimeType();
            if (type == nullptr || type != b.RuntimeType() || !type->compare) throw ArgumentError("Failed to compare two elements");
            return type->compare(a.PointerAs(*type), b.PointerAs(*type)) < 0;
        });
    } catch (const std::exception&) {
    }
}

Value TypeTools::CreateInstance(const TypeInfo& type) {
    // Text is answered before `create` is looked at, so the text type needs no such function.
    if (&type == &TypeRegistry::Instance().TextType()) return Value::Text("");
    if (!type.create) throw MissingMethodError("No parameterless constructor defined for type '" + type.fullName + "'.");
    return type.create();
}

Value TypeTools::GetAttribute(const std::vector<Value>& attributes, const TypeInfo& attributeType) {
    for (const Value& attribute : attributes) {
        if (attribute && attribute.RuntimeType()->IsAssignableTo(attributeType)) return attribute;
    }
    return Value();
}

Value TypeTools::GetValueEx(const Value& object, const std::string& name, const TypeInfo& resultType) {
    if (!object) return Value();
    const TypeInfo& type = *object.RuntimeType();
    const unsigned publicInstance = reflect::Instance | reflect::Public;
    Value found;
    // Tells a member whose value is absent, which is returned as absent, from no fitting member,
    // which falls back to the default.
    bool has = false;
    if (const auto* field = type.FindField(name, publicInstance); field && field->type->IsAssignableTo(resultType)) {
        found = field->GetValue(object), has = true;
    } else if (const auto* property = type.FindProperty(name, publicInstance);
               property && property->CanRead() && property->type->IsAssignableTo(resultType)) {
        found = property->GetValue(object), has = true;
    } else if (const auto* method = type.FindMethod(name); method && method->returnType->IsAssignableTo(resultType)) {
        found = method->invoke(object), has = true;
    }
    if (!has) return resultType.IsValueType() && resultType.create ? resultType.create() : Value();
    // The tests above use declared types; the value itself may be of another type, so it is
    // checked again unless absent.
    if (found && !found.RuntimeType()->IsAssignableTo(resultType))
        throw InvalidCastError("Unable to cast object of type '" + found.RuntimeType()->fullName + "' to type '" +
                               resultType.fullName + "'.");
    return found;
}

}  // namespace DataInspector
