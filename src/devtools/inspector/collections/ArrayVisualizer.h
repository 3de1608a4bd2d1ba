#pragma once

#include "devtools/inspector/collections/CollectionVisualizerBase.h"

namespace DataInspector {

// Arrays: resized by replacement with a new array; "+" makes an empty one.
class ArrayVisualizer : public IndexedCollectionVisualizer {
public:
    bool HasCustomCreator(const reflect::TypeInfo* type, const reflect::Value& mark) override { return true; }
    reflect::Value CustomCreateInstance(const reflect::TypeInfo* type, const reflect::Value& mark) override;
    const reflect::TypeInfo* ValueType(const reflect::Value& collection) override;
    reflect::Value Resize(const reflect::Value& collection, int size) override;
};

}  // namespace DataInspector
