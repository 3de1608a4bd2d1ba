#pragma once

#include "devtools/inspector/VisualizerBase.h"
#include "devtools/inspector/collections/GUIContainerTools.h"

namespace DataInspector {

// A collection described to the collection editor: "Count: n" on its row, and beneath it a "Size" row
// when it can be resized, then its elements. Text in "Size" that does not parse keeps the size; a
// negative size counts as 0.
class CollectionVisualizerBase : public VisualizerBase, public GUIContainerTools::IDictParser {
public:
    bool InspectSelf(Inspector& inspector, const std::string& name, reflect::Value& value,
                     const reflect::TypeInfo* type) override;
    bool HasChildren() override { return true; }
    bool InspectChildren(Inspector& inspector, const std::string& path, reflect::Value& value,
                         const reflect::TypeInfo* type) override;

    std::vector<reflect::Value> Keys(const Inspector::Options& options, const reflect::Value& collection) override = 0;
    reflect::Value Get(const reflect::Value& collection, const reflect::Value& key) override = 0;
    void Set(const reflect::Value& collection, const reflect::Value& key, const reflect::Value& value) override = 0;
    const reflect::TypeInfo* ValueType(const reflect::Value& collection) override { return nullptr; }
    virtual bool ShowSize() { return true; }
    int Size(const reflect::Value& collection) override { return 0; }
    bool Resizable(const reflect::Value& collection) override { return false; }
    reflect::Value Resize(const reflect::Value& collection, int size) override { return collection; }
};

// Element access by index, shared by arrays and lists.
class IndexedCollectionVisualizer : public CollectionVisualizerBase {
public:
    int Size(const reflect::Value& collection) override;
    std::vector<reflect::Value> Keys(const Inspector::Options& options, const reflect::Value& collection) override;
    reflect::Value Get(const reflect::Value& collection, const reflect::Value& key) override;
    void Set(const reflect::Value& collection, const reflect::Value& key, const reflect::Value& value) override;
    bool Resizable(const reflect::Value& collection) override { return true; }
};

}  // namespace DataInspector
