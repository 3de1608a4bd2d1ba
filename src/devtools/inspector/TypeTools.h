#pragma once

#include <string>
#include <vector>

#include "devtools/inspector/reflect/TypeInfo.h"

namespace DataInspector {

// Generic arguments, arrays, sorting, default instances and attributes, over the type registry.
class TypeTools {
public:
    // Along `type` and its bases, the first instance of the open generic `definition`; null when none.
    static const reflect::TypeInfo* FindGenerticAncestor(const reflect::TypeInfo* type, const reflect::TypeInfo& definition);
    // That ancestor's generic argument at `index`; null without ancestor or past its arguments.
    static const reflect::TypeInfo* FindGenericParamType(const reflect::TypeInfo* type, const reflect::TypeInfo& definition,
                                                         int index);
    // A new one-dimensional array of `newCount` elements: the old ones while they last, then new
    // instances of the element type. Throws ArgumentNullError ("array") or ArgumentError (negative count).
    static reflect::Value ResizeArray(const reflect::Value& array, int newCount);
    // Sorts by the elements' natural order; any error of the sort is ignored.
    static void TrySort(std::vector<reflect::Value>& keys);
    // The empty text for the text type, else the type's default instance (MissingMethodError without one).
    static reflect::Value CreateInstance(const reflect::TypeInfo& type);
    // The first of `attributes` that is `attributeType` (or derives from or implements it).
    static reflect::Value GetAttribute(const std::vector<reflect::Value>& attributes, const reflect::TypeInfo& attributeType);
    // A public field, else a readable public property, else a public parameterless method named `name`
    // whose result `resultType` can hold; else the default of `resultType`. Absent for an absent object.
    // A result of another type throws InvalidCastError.
    static reflect::Value GetValueEx(const reflect::Value& object, const std::string& name,
                                     const reflect::TypeInfo& resultType);
};

}  // namespace DataInspector
