#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "devtools/inspector/GUIScope.h"
#include "devtools/inspector/IGUITools.h"
#include "platform/engine/gui/ImmediateGui.h"

namespace DataInspector {

// A scroll view: begun at the caller's position, which receives the position the GUI returns.
class GUIScroll : public GUIScope {
public:
    explicit GUIScroll(glm::vec2& position);
};

// A tint colour for what is drawn inside it; `orgColor` comes back when it ends.
class GUIColor : public GUIScope {
public:
    explicit GUIColor(engine::Color color);
    GUIColor(GUIColor&&) = delete;
    engine::Color orgColor;
};

// The inspector's widget layer: every widget call goes to the active widget set `tools` (the game's own
// by default); the layout scopes go straight to the GUI. Static state, GUI thread only.
class GUITools {
public:
    static std::shared_ptr<IGUITools> gameTools;
    static std::shared_ptr<IGUITools> tools;
    static inline int indentLevel = 0;
    static inline int indentOffset = 15;
    static inline int toggleExtraIndent = 7;
    static inline int labelWidth = 0;

    static bool Foldout(bool open, const std::string& content) { return tools->Foldout(open, content); }
    static void LabelField(const std::string& label) { tools->LabelField(label); }
    static void LabelField(const std::string& label, const std::string& label2) { tools->LabelField(label, label2); }
    static int IntField(const std::string& label, int value) { return tools->IntField(label, value); }
    static int64_t LongField(const std::string& label, int64_t value) { return tools->LongField(label, value); }
    static reflect::Value EnumMaskField(const std::string& label, const reflect::Value& value) {
        return tools->EnumMaskField(label, value);
    }
    static reflect::Value EnumPopup(const std::string& label, const reflect::Value& value) {
        return tools->EnumPopup(label, value);
    }
    static std::string TextField(const std::string& text) { return tools->TextField(text); }
    static std::optional<std::string> TextField(const std::string& label, const std::optional<std::string>& text) {
        return tools->TextField(label, text);
    }
    static reflect::Value ObjectField(const reflect::Value& object, const reflect::TypeInfo* type) {
        return tools->ObjectField(object, type);
    }
    static bool Toggle(const std::string& label, bool value) { return tools->Toggle(label, value); }
    static float FloatField(const std::string& label, float value) { return tools->FloatField(label, value); }
    static double DoubleField(const std::string& label, double value) { return tools->DoubleField(label, value); }
    static void SetLabelWidth(int width) { tools->SetLabelWidth(width); }
    static int GetIndentLevel() { return tools->GetIndentLevel(); }
    static GUIScope Indent() { return tools->Indent(); }

    static GUIScope HorizontalScope(float width = engine::ImmediateGui::kNatural);
    static GUIScope HorizontalScope(engine::GuiStyle style);
    static GUIScope VerticalScope(float width = engine::ImmediateGui::kNatural);
    static GUIScope VerticalScope(engine::GuiStyle style, float width = engine::ImmediateGui::kNatural);
    static GUIScroll Scroll(glm::vec2& position) { return GUIScroll(position); }
    static GUIColor Color(engine::Color color) { return GUIColor(color); }

    // Whether the GUI draws with its editor skin (inside an editor host): never in the game.
    static bool IsInEditor();
    static void Setup() {}
};

}  // namespace DataInspector
