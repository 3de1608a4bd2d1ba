/*
 * Supplies the array-specific parts of indexed editing: creation, element type and resizing, with
 * the result of Resize being a new array that the caller must store.
 */
#include "devtools/inspector/collections/ArrayVisualizer.h"

#include "devtools/inspector/TypeTools.h"

namespace DataInspector {

reflect::Value ArrayVisualizer::CustomCreateInstance(const reflect::TypeInfo* type, const reflect::Value&) {
    return type->Collection().make(0);
}

const reflect::TypeInfo* ArrayVisualizer::ValueType(const reflect::Value& collection) {
    return collection.RuntimeType()->elementType;
}

reflect::Value ArrayVisualizer::Resize(const reflect::Value& collection, int size) {
    return TypeTools::ResizeArray(collection, size);
}

}  // namespace DataInspector
