/*
 * Draws the inspector's rows from plain immediate-GUI widgets. A labelled row opens a horizontal
 * scope, draws the indented label and then the value widget, and returns the value held after this
 * pass. The number fields share PrimitiveField and differ in their parser and fallback. Indent and
 * label width are static state in GUITools, so they have to be set before the rows that use them
 * are drawn.
 */
#include "devtools/inspector/GameGUITools.h"

#include "devtools/inspector/GUITools.h"
#include "devtools/inspector/reflect/CultureNumbers.h"
#include "framework/text/Culture.h"
#include "platform/engine/gui/ImmediateGui.h"

namespace DataInspector {

using engine::GuiStyle;
using engine::ImmediateGui;
using reflect::CultureNumbers;

namespace {

float IndentWidth() {
    return static_cast<float>(GUITools::indentLevel * GUITools::indentOffset);
}

}  // namespace

GameGUITools::GUIEditorIndent::GUIEditorIndent() : GUIScope([] { --GUITools::indentLevel; }) {
    ++GUITools::indentLevel;
}

void GameGUITools::ShowIndent() {
    ImmediateGui::Box("", GuiStyle::Label, IndentWidth());
}

void GameGUITools::LayoutIndentedLabel(const std::string& label) {
    // With a labelWidth of 100, an offset of 15 and level 2, the blank box takes 30 and the label
    // 70, which again makes 100.
    ShowIndent();
    ImmediateGui::Label(label, static_cast<float>(GUITools::labelWidth) - IndentWidth());
}

bool GameGUITools::Foldout(bool open, const std::string& content) {
    auto row = GUITools::HorizontalScope();
    ShowIndent();
    const bool sign = ImmediateGui::Button(open ? "-" : "+ ", GuiStyle::Label, 10);
    // Both buttons are drawn before their results are combined; a short-circuit would leave the
    // text out of the row in the pass where the sign is clicked.
    const bool text = ImmediateGui::Button(content, GuiStyle::Label);
    return sign || text ? !open : open;
}

void GameGUITools::LabelField(const std::string& label) {
    auto row = GUITools::HorizontalScope();
    LayoutIndentedLabel(label);
}

void GameGUITools::LabelField(const std::string& label, const std::string& label2) {
    auto row = GUITools::HorizontalScope();
    LayoutIndentedLabel(label);
    ImmediateGui::Label(label2);
}

template <class T>
T GameGUITools::PrimitiveField(const std::string& label, T value,
                               const std::function<std::optional<T>(const std::string&)>& parse, T fallback) {
    auto row = GUITools::HorizontalScope();
    LayoutIndentedLabel(label);
    // The value is turned into text and parsed back on every pass, even without an edit, so both
    // directions have to use the same culture.
    const std::string text = ImmediateGui::TextField(CultureNumbers::Text(value, Culture::Current()));
    return parse(text).value_or(fallback);
}

int GameGUITools::IntField(const std::string& label, int value) {
    return IntField(label, value, 0);
}

int GameGUITools::IntField(const std::string& label, int value, int fallback) {
    // Runs as int64_t, but the parser yields an int32 and the fallback is an int, so the cast back
    // loses nothing.
    return static_cast<int>(PrimitiveField<int64_t>(
        label, value, [](const std::string& text) -> std::optional<int64_t> {
            return CultureNumbers::ParseInt32(text, Culture::Current());
        }, fallback));
}

int64_t GameGUITools::LongField(const std::string& label, int64_t value) {
    return PrimitiveField<int64_t>(
        label, value, [](const std::string& text) { return CultureNumbers::ParseInt64(text, Culture::Current()); }, 0);
}

float GameGUITools::FloatField(const std::string& label, float value) {
    return PrimitiveField<float>(
        label, value, [](const std::string& text) { return CultureNumbers::ParseFloat(text, Culture::Current()); }, 0);
}

double GameGUITools::DoubleField(const std::string& label, double value) {
    return PrimitiveField<double>(
        label, value, [](const std::string& text) { return CultureNumbers::ParseDouble(text, Culture::Current()); }, 0);
}

reflect::Value GameGUITools::EnumMaskField(const std::string& label, const reflect::Value& value) {
    LabelField(label, value.ToText());
    return value;
}

reflect::Value GameGUITools::EnumPopup(const std::string& label, const reflect::Value& value) {
    LabelField(label, value.ToText());
    return value;
}

std::string GameGUITools::TextField(const std::string& text) {
    return ImmediateGui::TextField(text);
}

std::optional<std::string> GameGUITools::TextField(const std::string& label, const std::optional<std::string>& text) {
    auto row = GUITools::HorizontalScope();
    LayoutIndentedLabel(label);
    if (!text) {
        ImmediateGui::Label("null");
        return std::nullopt;
    }
    return ImmediateGui::TextField(*text);
}

reflect::Value GameGUITools::ObjectField(const reflect::Value& object, const reflect::TypeInfo*) {
    // The object is returned as it came, so this row shows a name and cannot change the reference.
    engine::Object* live = object.EngineObjectPointer();
    LabelField(live == nullptr ? "-" : live->Name());
    return object;
}

bool GameGUITools::Toggle(const std::string& label, bool value) {
    auto row = GUITools::HorizontalScope();
    // The toggle draws its own label, so only space goes before it: with the default offsets, 7
    // extra and 30 of indent at level 2 give 37.
    ImmediateGui::Space(static_cast<float>(GUITools::toggleExtraIndent) + IndentWidth());
    return ImmediateGui::Toggle(value, label);
}

void GameGUITools::SetLabelWidth(int width) {
    GUITools::labelWidth = width;
}

int GameGUITools::GetIndentLevel() {
    return GUITools::indentLevel;
}

GUIScope GameGUITools::Indent() {
    // Converting to GUIScope moves the closing call out of the temporary, whose destructor then
    // does nothing; the level drops when the caller's scope ends.
    return GUIEditorIndent();
}

}  // namespace DataInspector
