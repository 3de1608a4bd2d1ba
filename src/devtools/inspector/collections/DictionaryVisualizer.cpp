/*
 * Adapts keyed collections to the collection editor through the key functions of their runtime
 * type. Keys returns a sorted list of its own, and the editor later passes those keys back to Get
 * and Set.
 */
#include "devtools/inspector/collections/DictionaryVisualizer.h"

#include <stdexcept>

#include "devtools/inspector/TypeTools.h"
#include "devtools/inspector/reflect/TypeRegistry.h"

namespace DataInspector {

using reflect::Value;

int DictionaryVisualizer::Size(const Value& collection) {
    return collection.RuntimeType()->Collection().count(collection);
}

std::vector<Value> DictionaryVisualizer::Keys(const Inspector::Options&, const Value& collection) {
    std::vector<Value> keys = collection.RuntimeType()->Collection().keys(collection);
    TypeTools::TrySort(keys);
    return keys;
}

Value DictionaryVisualizer::Get(const Value& collection, const Value& key) {
    try {
        return collection.RuntimeType()->Collection().getKey(collection, key);
    } catch (const std::out_of_range&) {
        // The editor draws from a remembered key list, so a key may have been removed since; its
        // row then shows an absent value instead of ending the pass.
        return Value();
    }
}

void DictionaryVisualizer::Set(const Value& collection, const Value& key, const Value& value) {
    collection.RuntimeType()->Collection().setKey(collection, key, value);
}

const reflect::TypeInfo* DictionaryVisualizer::ValueType(const Value& collection) {
    // Argument 1 is the value type: int for a dictionary from text to int. Bases are searched too,
    // so derived dictionaries work; without such an ancestor the result is null.
    return TypeTools::FindGenericParamType(collection.RuntimeType(), reflect::TypeRegistry::Instance().DictionaryDefinition(), 1);
}

}  // namespace DataInspector
