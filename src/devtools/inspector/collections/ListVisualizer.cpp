/*
 * Answers the element type from the list's first generic argument and resizes through the runtime
 * type's own hook.
 */
#include "devtools/inspector/collections/ListVisualizer.h"

#include "devtools/inspector/TypeTools.h"
#include "devtools/inspector/reflect/TypeRegistry.h"

namespace DataInspector {

const reflect::TypeInfo* ListVisualizer::ValueType(const reflect::Value& collection) {
    return TypeTools::FindGenericParamType(collection.RuntimeType(), reflect::TypeRegistry::Instance().ListDefinition(), 0);
}

reflect::Value ListVisualizer::Resize(const reflect::Value& collection, int size) {
    collection.RuntimeType()->Collection().resize(collection, size);
    // The resize worked in place, so the same handle is returned.
    return collection;
}

}  // namespace DataInspector
