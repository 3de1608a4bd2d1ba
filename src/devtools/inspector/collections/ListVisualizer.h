#pragma once

#include "devtools/inspector/collections/CollectionVisualizerBase.h"

namespace DataInspector {

// Lists: resized in place, from the end (new elements absent for class types, else default).
class ListVisualizer : public IndexedCollectionVisualizer {
public:
    const reflect::TypeInfo* ValueType(const reflect::Value& collection) override;
    reflect::Value Resize(const reflect::Value& collection, int size) override;
};

}  // namespace DataInspector
