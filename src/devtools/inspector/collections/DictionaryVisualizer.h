#pragma once

#include "devtools/inspector/collections/CollectionVisualizerBase.h"

namespace DataInspector {

// Keyed collections: keys in their natural order where they have one; a key no longer held reads as
// absent; setting a missing key adds it.
class DictionaryVisualizer : public CollectionVisualizerBase {
public:
    int Size(const reflect::Value& collection) override;
    std::vector<reflect::Value> Keys(const Inspector::Options& options, const reflect::Value& collection) override;
    reflect::Value Get(const reflect::Value& collection, const reflect::Value& key) override;
    void Set(const reflect::Value& collection, const reflect::Value& key, const reflect::Value& value) override;
    const reflect::TypeInfo* ValueType(const reflect::Value& collection) override;
};

}  // namespace DataInspector
