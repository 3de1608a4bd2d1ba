/*
 * Draws one value as a row, with its children below when open, and reports whether it was changed.
 * Inspect enters InspectInternal, which picks a visualizer by mark or type, lays out the row, lets
 * InspectRoot draw the value and its create or clear button, and then hands over to the
 * visualizer's InspectChildren. Foldout states are kept by path between passes, and a stack tells
 * children how their parent was shown. Visualizers have to be set up before the first lookup by
 * type, since its result is cached and a filled cache locks the setup.
 */
#include "devtools/inspector/Inspector.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "devtools/inspector/GUITools.h"
#include "devtools/inspector/IMark.h"
#include "devtools/inspector/InspectorErrors.h"
#include "devtools/inspector/TypeTools.h"
#include "devtools/inspector/collections/ArrayVisualizer.h"
#include "devtools/inspector/collections/DictionaryVisualizer.h"
#include "devtools/inspector/collections/HashSetVisualizer.h"
#include "devtools/inspector/collections/ListVisualizer.h"
#include "devtools/inspector/collections/StaticVisualizer.h"
#include "devtools/inspector/reflect/TypeOf.h"
#include "devtools/inspector/visualizers/CompositeVisualizer.h"
#include "devtools/inspector/visualizers/DateTimeVisualizer.h"
#include "devtools/inspector/visualizers/EngineObjectVisualizer.h"
#include "devtools/inspector/visualizers/EngineTypeVisualizer.h"
#include "devtools/inspector/visualizers/EnumVisualizer.h"
#include "devtools/inspector/visualizers/MulticastDelegateVisualizer.h"
#include "devtools/inspector/visualizers/PrimitiveVisualizer.h"
#include "devtools/inspector/visualizers/StringVisualizer.h"
#include "devtools/inspector/visualizers/TimeSpanVisualizer.h"
#include "devtools/inspector/visualizers/UnixTimeStampVisualizer.h"
#include "framework/text/DateTime.h"
#include "framework/utils/InvalidOperationError.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/gui/ImmediateGui.h"
#include "platform/engine/types/AnimationCurve.h"
#include "platform/engine/types/Bounds.h"
#include "platform/engine/types/Color.h"
#include "platform/engine/Rect.h"

namespace DataInspector {

using reflect::TypeInfo;
using reflect::TypeOf;
using reflect::TypeRegistry;
using reflect::Value;

namespace {

// Pops the always-shown flag and lowers the indent when the children are drawn, also on an error.
class ChildScope {
public:
    ChildScope(std::vector<bool>& stack, bool alwaysShow) : stack_(stack), indent_(GUITools::Indent()) {
        // Children read this flag as their parent's: below an always-shown parent, a value with
        // children of its own gets a foldout instead of spreading out too.
        stack_.push_back(alwaysShow);
    }
    ~ChildScope() { stack_.pop_back(); }

private:
    std::vector<bool>& stack_;
    GUIScope indent_;
};

}  // namespace

Inspector::Inspector() : options(std::make_shared<Options>()) {
    RegisterDefaultVisualizers();
}

void Inspector::RegisterDefaultVisualizers() {
    primitiveAndNullVisualizer = std::make_shared<PrimitiveVisualizer>();
    compositeVisualizer = std::make_shared<CompositeVisualizer>();
    enumVisualizer = std::make_shared<EnumVisualizer>();
    const TypeRegistry& registry = TypeRegistry::Instance();
    SetVisualizer(&registry.TypeDescriptor(), std::make_shared<StaticVisualizer>(options));
    SetVisualizer(&registry.TextType(), std::make_shared<StringVisualizer>());
    SetVisualizer(&registry.MulticastDelegate(), std::make_shared<MulticastDelegateVisualizer>());
    SetVisualizer(&TypeOf<DateTime>(), std::make_shared<DateTimeVisualizer>());
    SetVisualizer(&TypeOf<TimeSpan>(), std::make_shared<TimeSpanVisualizer>());
    SetVisualizer(&registry.ArrayBase(), std::make_shared<ArrayVisualizer>());
    SetVisualizer(&registry.ListDefinition(), std::make_shared<ListVisualizer>());
    SetVisualizer(&registry.NonGenericDictionary(), std::make_shared<DictionaryVisualizer>());
    SetVisualizer(&registry.HashSetDefinition(), std::make_shared<HashSetVisualizer>());
    SetVisualizer(&TypeOf<engine::Object>(), std::make_shared<EngineObjectVisualizer>());
    const auto engineTypes = std::make_shared<EngineTypeVisualizer>();
    for (const TypeInfo* type : {&TypeOf<engine::Color>(), &TypeOf<glm::vec2>(), &TypeOf<glm::vec3>(),
                                 &TypeOf<glm::vec4>(), &TypeOf<engine::Bounds>(), &TypeOf<engine::Rect>(),
                                 &TypeOf<engine::AnimationCurve>()}) {
        SetVisualizer(type, engineTypes);
    }
    // This type implements IMark, so its rule goes to `markRules` and is chosen by a field's mark,
    // not by its type.
    SetVisualizer(&TypeOf<UnixTimestampAttribute>(), std::make_shared<UnixTimeStampVisualizer>());
}

bool Inspector::Inspect(const std::string& name, const std::string& path, Value data, const TypeInfo* type,
                        const Value& mark, const ValueChanged& onValueChanged) {
    // Only the outermost call clears the flag; a nested call that cleared it would end the state
    // while the outer one is still drawing.
    if (inInspector) return InspectInternal(name, path, data, type, mark, onValueChanged);
    inInspector = true;
    try {
        const bool changed = InspectInternal(name, path, data, type, mark, onValueChanged);
        inInspector = false;
        return changed;
    } catch (...) {
        inInspector = false;
        throw;
    }
}

bool Inspector::InspectInternal(const std::string& name, const std::string& path, Value& data,
                                const TypeInfo* type, const Value& mark, const ValueChanged& onValueChanged) {
    // An instance is shown by its runtime type; a null keeps the declared type, from which "+" can
    // still create one.
    if (data) type = data.RuntimeType();
    GUITools::SetLabelWidth(options->labelWidth);
    VisualizerBase* visualizer = GetVisualizer(type, mark);
    if (visualizer == nullptr) return false;
    const auto postfix = visualizer->GetLabelPostfix(*this, data, type);
    const std::string label = postfix ? name + *postfix : name;

    bool changed = false;
    bool alwaysShow = false;
    if (!visualizer->HasChildren()) {
        changed = InspectRoot(label, data, type, *visualizer, mark);
    } else if ((!parentIsAlwaysShow.empty() && parentIsAlwaysShow.back()) || !visualizer->AlwaysShowChildren()) {
        auto row = GUITools::HorizontalScope();
        {
            // With a labelWidth of 150, an indentOffset of 15 and level 2, the label group is 120
            // wide.
            auto labelGroup = GUITools::HorizontalScope(
                static_cast<float>(options->labelWidth - options->indentOffset * GUITools::GetIndentLevel()));
            // Keyed by path, so equal names under different parents fold separately; a path not
            // seen before starts closed.
            auto found = isFoldout.find(path);
            const bool open = found != isFoldout.end() && found->second;
            isFoldout[path] = GUITools::Foldout(open, label);
        }
        changed = InspectRoot(name, data, type, *visualizer, mark);
    } else {
        changed = InspectRoot(name, data, type, *visualizer, mark);
        alwaysShow = true;
    }

    // Tested only now because InspectRoot may have cleared or created the value, and a cleared one
    // has no children to draw.
    if (data) {
        const auto found = isFoldout.find(path);
        if (alwaysShow || (found != isFoldout.end() && found->second)) {
            ChildScope children(parentIsAlwaysShow, alwaysShow);
            if (visualizer->InspectChildren(*this, path, data, type)) changed = true;
        }
    }
    // Runs after the children, so an edit in the row and one below it lead to a single call with
    // the final value.
    if (changed && onValueChanged) onValueChanged(data);
    return changed;
}

bool Inspector::InspectRoot(const std::string& name, Value& data, const TypeInfo* type, VisualizerBase& visualizer,
                            const Value& mark) {
    auto row = GUITools::HorizontalScope();
    bool changed = visualizer.InspectSelf(*this, name, data, type);
    if (type == nullptr || !type->IsClass()) return changed;
    if (data) {
        if (engine::ImmediateGui::Button("-", engine::GuiStyle::Default, 20)) {
            data = Value();
            changed = true;
        }
    } else if (engine::ImmediateGui::Button("+", engine::GuiStyle::Default, 20)) {
        data = CreateClassInstance(*type, visualizer, mark);
        changed = true;
    }
    return changed;
}

Value Inspector::CreateClassInstance(const TypeInfo& type, VisualizerBase& visualizer, const Value& mark) {
    // A failed creation is logged and gives null, so the row stays empty and the drawing goes on.
    try {
        // The visualizer is asked first, so a type without a `create` function can still be made.
        if (visualizer.HasCustomCreator(&type, mark)) return visualizer.CustomCreateInstance(&type, mark);
        if (!type.create) throw MissingMethodError("No parameterless constructor defined for type '" + type.fullName + "'.");
        return type.create();
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        return Value();
    }
}

VisualizerBase* Inspector::GetVisualizer(const TypeInfo* type, const Value& mark) {
    // A mark overrides the type and bypasses the cache; one without a rule throws instead of
    // falling back to the type.
    if (mark) {
        const auto found = markRules.find(mark.RuntimeType());
        if (found == markRules.end()) throw NotImplementedError(mark.ToText());
        return found->second.get();
    }
    if (type == nullptr) return primitiveAndNullVisualizer.get();
    if (const auto cached = cachedVisualizer.find(type); cached != cachedVisualizer.end()) return cached->second;
    VisualizerBase* found = FindVisualizor(*type);
    // The cache holds raw pointers to visualizers owned by the rule tables and the special
    // members. Replacing one of those later would leave its entry dangling, which
    // ThrowIfSetupLocked prevents once the cache has entries.
    cachedVisualizer[type] = found;
    return found;
}

VisualizerBase* Inspector::RuleFor(const TypeInfo& type) const {
    const auto found = rules.find(&type);
    return found == rules.end() ? nullptr : found->second.get();
}

// The order is the priority: primitives and enums are settled before the rules, so a rule set for
// an enum type has no effect here and SetSpecialVisualizer is the way to change it. A base class
// rule wins over an interface rule, and the composite visualizer takes what is left.
VisualizerBase* Inspector::FindVisualizor(const TypeInfo& type) const {
    if (type.IsPrimitive()) return primitiveAndNullVisualizer.get();
    if (type.IsEnum()) return enumVisualizer.get();
    if (VisualizerBase* exact = RuleFor(type)) return exact;
    if (VisualizerBase* base = FindBaseTypeVisualizer(type)) return base;
    if (VisualizerBase* viaInterface = FindInterfaceVisualizer(type)) return viaInterface;
    return compositeVisualizer.get();
}

// Starts at the type itself although its exact rule was already tried, because its generic
// definition was not: a list of ints has no default rule of its own but matches the one for
// ListDefinition. The nearest base wins, and at each level the type's own rule goes before that of
// its definition.
VisualizerBase* Inspector::FindBaseTypeVisualizer(const TypeInfo& type) const {
    for (const TypeInfo* at = &type; at != nullptr; at = at->baseType) {
        if (VisualizerBase* rule = RuleFor(*at)) return rule;
        if (at->IsGenericType()) {
            if (VisualizerBase* rule = RuleFor(*at->genericDefinition)) return rule;
        }
    }
    return nullptr;
}

// Goes from the type up through its bases and takes the first interface with a rule, so where
// several match, the nearer class and then the order of `interfaces` decide.
VisualizerBase* Inspector::FindInterfaceVisualizer(const TypeInfo& type) const {
    for (const TypeInfo* at = &type; at != nullptr; at = at->baseType) {
        for (const TypeInfo* interfaceType : at->interfaces) {
            if (VisualizerBase* rule = RuleFor(*interfaceType)) return rule;
            if (interfaceType->IsGenericType()) {
                if (VisualizerBase* rule = RuleFor(*interfaceType->genericDefinition)) return rule;
            }
        }
    }
    return nullptr;
}

// Returns only what was set for exactly this type, in either table, and throws when there is
// nothing. Unlike the lookup used for drawing, it neither searches the bases nor fills the cache,
// so calling it does not lock the setup.
Inspector::VisualizerPtr Inspector::GetVisualizer(const TypeInfo* type) const {
    if (type == nullptr) throw ArgumentNullError("type");
    if (const auto found = rules.find(type); found != rules.end()) return found->second;
    if (const auto found = markRules.find(type); found != markRules.end()) return found->second;
    throw std::out_of_range("The given key '" + type->fullName + "' was not present in the dictionary.");
}

void Inspector::ThrowIfSetupLocked() const {
    if (!cachedVisualizer.empty()) throw InvalidOperationError("Can not setup visualizer after Inspect()");
}

void Inspector::SetVisualizer(const TypeInfo* type, VisualizerPtr income) {
    ThrowIfSetupLocked();
    if (type == nullptr) throw ArgumentNullError("type");
    if (!income) throw ArgumentNullError("income");
    auto& table = type->Implements(TypeOf<IMark>()) ? markRules : rules;
    table[type] = std::move(income);
}

void Inspector::RemoveVisualizer(const TypeInfo* type) {
    ThrowIfSetupLocked();
    if (type == nullptr) throw ArgumentNullError("type");
    // A type is held by one table at most; erasing a key that is absent does nothing.
    rules.erase(type);
    markRules.erase(type);
}

// The three special visualizers stay, so a type left without a rule is still shown, as a
// composite.
void Inspector::RemoveAllVisualizers() {
    ThrowIfSetupLocked();
    rules.clear();
    markRules.clear();
}

// Gives a reference so that the setter can assign through it; a value outside the enumeration
// passes the switch and throws.
Inspector::VisualizerPtr& Inspector::Special(SpecialVisualizer kind) {
    switch (kind) {
    case SpecialVisualizer::PrimitiveAndNull:
        return primitiveAndNullVisualizer;
    case SpecialVisualizer::Enum:
        return enumVisualizer;
    case SpecialVisualizer::Composite:
        return compositeVisualizer;
    }
    throw NotImplementedError(std::to_string(static_cast<int>(kind)));
}

Inspector::VisualizerPtr Inspector::GetSpecialVisualizer(SpecialVisualizer kind) const {
    return const_cast<Inspector*>(this)->Special(kind);
}

void Inspector::SetSpecialVisualizer(SpecialVisualizer kind, VisualizerPtr income) {
    ThrowIfSetupLocked();
    // A null here would leave the built-in fallbacks with nothing to draw with.
    if (!income) throw ArgumentNullError("income");
    Special(kind) = std::move(income);
}

}  // namespace DataInspector
