#pragma once

#include <functional>
#include <optional>
#include <string>

#include "devtools/inspector/IGUITools.h"

namespace DataInspector {

// The game's widget set: every row is an indented label column, `labelWidth` wide at indent 0 and
// narrower by one indent step per level so that all label columns end at the same x, followed by the
// value widget. Number fields parse with the current culture; text that does not parse gives 0.
// Enumerations are shown, not edited.
class GameGUITools : public IGUITools {
public:
    // The indent level while it lives.
    class GUIEditorIndent : public GUIScope {
    public:
        GUIEditorIndent();
    };

    bool Foldout(bool open, const std::string& content) override;
    void LabelField(const std::string& label) override;
    void LabelField(const std::string& label, const std::string& label2) override;
    int IntField(const std::string& label, int value) override;
    int64_t LongField(const std::string& label, int64_t value) override;
    reflect::Value EnumMaskField(const std::string& label, const reflect::Value& value) override;
    reflect::Value EnumPopup(const std::string& label, const reflect::Value& value) override;
    std::string TextField(const std::string& text) override;
    std::optional<std::string> TextField(const std::string& label, const std::optional<std::string>& text) override;
    reflect::Value ObjectField(const reflect::Value& object, const reflect::TypeInfo* type) override;
    bool Toggle(const std::string& label, bool value) override;
    float FloatField(const std::string& label, float value) override;
    double DoubleField(const std::string& label, double value) override;
    void SetLabelWidth(int width) override;
    int GetIndentLevel() override;
    GUIScope Indent() override;

    // An IntField whose text that does not parse gives `fallback`.
    static int IntField(const std::string& label, int value, int fallback);

private:
    static void ShowIndent();
    static void LayoutIndentedLabel(const std::string& label);
    template <class T>
    static T PrimitiveField(const std::string& label, T value, const std::function<std::optional<T>(const std::string&)>& parse,
                            T fallback);
};

}  // namespace DataInspector
