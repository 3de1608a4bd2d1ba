#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "devtools/inspector/VisualizerBase.h"
#include "devtools/inspector/reflect/TypeInfo.h"

namespace DataInspector {

// Draws any value, object, collection or class (its statics) as an indented tree of rows in the
// immediate-mode GUI, and edits what it shows in place. A visualizer, chosen by the value's type (or a
// field's mark), draws each row; rows with children recurse through Inspect with child paths. The path
// keys a row's fold state, so rows with one path open together. Edits climb the tree through the
// onValueChanged callbacks, each level writing its value into its holder. Errors of a visualizer or of
// reflection leave Inspect (indent, stack and inInspector restored); the hosts catch them per pass.
// The setup operations are allowed only until the first lookup by type. GUI thread only.
class Inspector {
public:
    struct Options {
        int labelWidth = 250;
        int indentOffset = 15;
        int listBucketSize = 30;
        int showSearchAtSize = 10;
        bool showNonPublicFields = false;
        bool showStaticFields = false;
        bool showProperties = false;
        bool sortFields = false;
    };

    enum class SpecialVisualizer { PrimitiveAndNull = 0, Enum = 1, Composite = 2 };

    using ValueChanged = std::function<void(const reflect::Value&)>;
    using VisualizerPtr = std::shared_ptr<VisualizerBase>;

    Inspector();

    // Shared, so that the record can be shown through the inspector like any other object.
    const std::shared_ptr<Options> options;
    std::map<std::string, bool> isFoldout;
    std::unordered_map<const reflect::TypeInfo*, VisualizerBase*> cachedVisualizer;
    VisualizerPtr primitiveAndNullVisualizer;
    VisualizerPtr compositeVisualizer;
    VisualizerPtr enumVisualizer;
    std::unordered_map<const reflect::TypeInfo*, VisualizerPtr> rules;
    std::unordered_map<const reflect::TypeInfo*, VisualizerPtr> markRules;
    std::vector<bool> parentIsAlwaysShow;
    bool inInspector = false;

    // Draws one row (and its open children). `type` counts only when `data` is absent; `mark` (an IMark
    // attribute) chooses the visualizer over the type. True when anything in the row or below changed;
    // then onValueChanged, if given, receives the value.
    bool Inspect(const std::string& name, const std::string& path, reflect::Value data,
                 const reflect::TypeInfo* type = nullptr, const reflect::Value& mark = {},
                 const ValueChanged& onValueChanged = {});

    // The rule for exactly `type`; std::out_of_range when there is none.
    VisualizerPtr GetVisualizer(const reflect::TypeInfo* type) const;
    void SetVisualizer(const reflect::TypeInfo* type, VisualizerPtr income);
    void RemoveVisualizer(const reflect::TypeInfo* type);
    void RemoveAllVisualizers();
    VisualizerPtr GetSpecialVisualizer(SpecialVisualizer kind) const;
    void SetSpecialVisualizer(SpecialVisualizer kind, VisualizerPtr income);

private:
    bool InspectInternal(const std::string& name, const std::string& path, reflect::Value& data,
                         const reflect::TypeInfo* type, const reflect::Value& mark, const ValueChanged& onValueChanged);
    bool InspectRoot(const std::string& name, reflect::Value& data, const reflect::TypeInfo* type,
                     VisualizerBase& visualizer, const reflect::Value& mark);
    reflect::Value CreateClassInstance(const reflect::TypeInfo& type, VisualizerBase& visualizer,
                                       const reflect::Value& mark);
    VisualizerBase* GetVisualizer(const reflect::TypeInfo* type, const reflect::Value& mark);
    VisualizerBase* FindVisualizor(const reflect::TypeInfo& type) const;
    VisualizerBase* FindBaseTypeVisualizer(const reflect::TypeInfo& type) const;
    VisualizerBase* FindInterfaceVisualizer(const reflect::TypeInfo& type) const;
    VisualizerBase* RuleFor(const reflect::TypeInfo& type) const;
    void ThrowIfSetupLocked() const;
    void RegisterDefaultVisualizers();
    VisualizerPtr& Special(SpecialVisualizer kind);
};

}  // namespace DataInspector
