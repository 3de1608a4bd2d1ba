#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/types/Color.h"

namespace engine {

enum class GuiEventType { Layout, Input };
enum class GuiControlKind { Label, Button, TextField, Toggle, Box, Space, FlexibleSpace };
// Buttons and boxes drawn in the label style look like plain text.
enum class GuiStyle { Default, Label };

// One control of a pass as laid out: rows go top to bottom, x left to right, in GUI units.
struct GuiControl {
    GuiControlKind kind = GuiControlKind::Label;
    std::string text;
    float x = 0;
    float width = 0;
    int row = 0;
    int depth = 0;
    Color tint;
    bool on = false;  // a toggle's state
};

// A recording immediate-mode GUI. The engine runs every component's OnGui once per GUI event of a frame,
// after the render step: first a layout event, then, when an input is queued, one input event for it
// (one input per frame, since an input may change the controls after it). Controls are numbered in the
// order a pass issues them; an input reaches the control issued at the index it names in the layout
// pass just before it. Layout: rows left to right, fixed widths as given, natural width 7 units per
// character, flexible spaces sharing what is left of their row. Groups left open by a pass are logged and
// closed. Main thread only.
class ImmediateGui {
public:
    static constexpr float kNatural = -1;
    static constexpr float kUnitsPerCharacter = 7;

    static void Label(const std::string& text, float width = kNatural);
    static bool Button(const std::string& text, GuiStyle style = GuiStyle::Default, float width = kNatural);
    static std::string TextField(const std::string& text, float width = kNatural);
    static bool Toggle(bool value, const std::string& text);
    static void Box(const std::string& text, GuiStyle style = GuiStyle::Default, float width = kNatural);
    static void Space(float width);
    static void FlexibleSpace();
    static void BeginHorizontal(float width = kNatural);
    static void EndHorizontal();
    static void BeginVertical(float width = kNatural);
    static void EndVertical();
    // Returns the scroll position (the one given, unless an input moved it).
    static glm::vec2 BeginScrollView(glm::vec2 position);
    static void EndScrollView();
    static Color GetColor();
    static void SetColor(Color color);
    static float ScreenWidth();
    // Whether the GUI draws with the editor skin: never here.
    static bool IsEditorSkin() { return false; }
    static GuiEventType CurrentEventType();

    // Test side: inputs queued against the last layout pass.
    static void Click(int index);
    // The `occurrence`-th control of the last layout pass showing `text`; throws std::out_of_range.
    static void Click(const std::string& text, int occurrence = 0);
    static void Type(int index, std::string text);
    static int IndexOf(const std::string& text, int occurrence = 0);
    static const std::vector<GuiControl>& LastLayout();
    static bool HasQueuedInput();

    // Engine side.
    static void Reset();
    static void BeginPass(GuiEventType type);
    static void EndPass();
};

}  // namespace engine
