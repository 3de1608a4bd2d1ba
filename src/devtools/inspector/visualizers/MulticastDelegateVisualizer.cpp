/*
 * Lists what is registered on a callback, using the listeners function that its runtime type
 * supplies. InspectSelf and InspectChildren both test for that function through IsDelegate first,
 * so other values and absent ones draw nothing. Results of the nested Inspect calls are dropped.
 */
#include "devtools/inspector/visualizers/MulticastDelegateVisualizer.h"

#include "devtools/inspector/Inspector.h"
#include "devtools/inspector/reflect/TypeRegistry.h"
#include "framework/text/DotNetFormat.h"
#include "platform/engine/gui/ImmediateGui.h"

namespace DataInspector {

using reflect::Value;

namespace {

bool IsDelegate(const Value& value) {
    return value && static_cast<bool>(value.RuntimeType()->listeners);
}

}  // namespace

bool MulticastDelegateVisualizer::InspectSelf(Inspector&, const std::string&, Value& value, const reflect::TypeInfo*) {
    if (IsDelegate(value)) engine::ImmediateGui::Label("");
    return false;
}

bool MulticastDelegateVisualizer::InspectChildren(Inspector& inspector, const std::string& path, Value& value,
                                                  const reflect::TypeInfo*) {
    if (!IsDelegate(value)) return false;
    const auto listeners = value.RuntimeType()->listeners(value);
    // Leaves before back(), which is undefined on an empty list.
    if (listeners.empty()) return false;
    const reflect::DelegateListener& last = listeners.back();
    inspector.Inspect("Method", path + ".Method", Value::Text(last.method));
    const Value target = Value::EngineObject(last.target);
    // An absent target has no runtime type to name, so its label is plain "Target".
    const std::string targetLabel =
        target ? DotNetFormat::Format(Culture::Invariant(), "Target[{0}]", target.RuntimeType()->name) : "Target";
    inspector.Inspect(targetLabel, path + ".Target", target);
    // A single registration is already fully shown above. With three, Method and Target describe
    // entry 2, and rows 0, 1 and 2 follow, so the last one appears twice.
    if (listeners.size() < 2) return false;
    const reflect::TypeInfo& entryType = reflect::TypeRegistry::Instance().EventListener();
    for (size_t i = 0; i < listeners.size(); ++i) {
        const std::string number = std::to_string(i);
        // Each row owns a copy of its entry, apart from the list.
        inspector.Inspect(number, path + "." + number,
                          Value::Object(entryType, std::make_shared<reflect::DelegateListener>(listeners[i])));
    }
    return false;
}

}  // namespace DataInspector
