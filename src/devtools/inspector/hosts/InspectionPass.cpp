/*
 * Draws one pass of inspector rows from top to bottom and resolves the typed class name to a type.
 * The caller owns the inspector, scroll position and typed text, which carry state from one event
 * to the next.
 */
#include "devtools/inspector/hosts/InspectionPass.h"

#include "devtools/inspector/GUITools.h"
#include "devtools/inspector/reflect/TypeOf.h"
#include "game/RoomManager.h"
#include "platform/engine/LightmapSettings.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/gui/ImmediateGui.h"

namespace Framework {

using reflect::TypeOf;
using reflect::Value;

const reflect::TypeInfo* InspectionPass::FindClass(const std::string& name) {
    const reflect::TypeRegistry& registry = reflect::TypeRegistry::Instance();
    if (const reflect::TypeInfo* own = registry.FindByName(name, reflect::TypeRegistry::kGameModule)) return own;
    return registry.FindByName(name);
}

void InspectionPass::Run(DataInspector::Inspector& inspector, glm::vec2& scroll, std::string& inputType) {
    using DataInspector::GUITools;
    try {
        // Both groups are scope objects, so leaving the block closes them in reverse order, the
        // scroll view first, even when a row throws.
        auto page = GUITools::VerticalScope(engine::ImmediateGui::ScreenWidth());
        auto scrolled = GUITools::Scroll(scroll);
        inspector.Inspect("Inspector Options", "options", reflect::Box(inspector.options));
        inputType = GUITools::TextField("Input Type", inputType).value_or("");
        // The lookup runs on every pass, so a half-typed name simply finds no type and an empty
        // value is inspected.
        const reflect::TypeInfo* typed = FindClass(inputType);
        inspector.Inspect(inputType, inputType, typed ? Value::Type(*typed) : Value());
        inspector.Inspect("RoomManager", "RoomManager", Value::Borrowed(TypeOf<RoomManager>(), RoomManager::Instance));
        for (const reflect::TypeInfo* settings : {&TypeOf<engine::QualitySettings>(), &TypeOf<engine::LightmapSettings>()}) {
            inspector.Inspect(settings->name, settings->name, Value::Type(*settings));
        }
    } catch (...) {
    }
}

}  // namespace Framework
