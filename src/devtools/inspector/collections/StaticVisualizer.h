#pragma once

#include <map>
#include <string>
#include <vector>

#include "devtools/inspector/collections/CollectionVisualizerBase.h"

namespace DataInspector {

// Browsing a class (the value is its type descriptor): its own static members as a collection keyed by
// name — fields, then properties with showProperties; non-public ones with showNonPublicFields.
// Properties read "not readable" without a getter and "read failed" when the getter throws; errors of
// property setters are ignored.
class StaticVisualizer : public CollectionVisualizerBase {
public:
    struct TypeData {
        unsigned flags = 0;
        bool hasProperties = false;
        std::vector<std::string> memberNames;
        std::map<std::string, const reflect::MemberInfo*> members;
    };

    static inline std::map<const reflect::TypeInfo*, TypeData> cached;

    // `options`: those of the inspector it serves.
    explicit StaticVisualizer(std::shared_ptr<const Inspector::Options> options) : options_(std::move(options)) {}

    bool ShowSize() override { return false; }
    // The number of listed members (not shown; it decides the search box).
    int Size(const reflect::Value& collection) override;
    std::vector<reflect::Value> Keys(const Inspector::Options& options, const reflect::Value& collection) override;
    reflect::Value Get(const reflect::Value& collection, const reflect::Value& key) override;
    void Set(const reflect::Value& collection, const reflect::Value& key, const reflect::Value& value) override;

private:
    static TypeData& GetMembers(const reflect::TypeInfo& type, const Inspector::Options& options);
    static void UpdateMembers(const reflect::TypeInfo& type, TypeData& data, unsigned flags, bool hasProperties);
    static const reflect::MemberInfo* Member(const reflect::Value& collection, const reflect::Value& key);

    std::shared_ptr<const Inspector::Options> options_;
};

}  // namespace DataInspector
