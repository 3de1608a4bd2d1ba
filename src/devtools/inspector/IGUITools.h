/*
 * Defines the widget calls the inspector draws with, so that one widget set can be swapped for
 * another behind GUITools. Value calls take the current value and return the one held after this
 * GUI pass; nothing is stored here, so the caller has to keep the result.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "devtools/inspector/GUIScope.h"
#include "devtools/inspector/reflect/TypeInfo.h"

namespace DataInspector {

// A widget set the inspector draws its rows with.
class IGUITools {
public:
    virtual ~IGUITools() = default;

    // Returns the state to pass in next time; a click flips it.
    virtual bool Foldout(bool open, const std::string& content) = 0;
    virtual void LabelField(const std::string& label) = 0;
    virtual void LabelField(const std::string& label, const std::string& label2) = 0;
    virtual int IntField(const std::string& label, int value) = 0;
    virtual int64_t LongField(const std::string& label, int64_t value) = 0;
    virtual reflect::Value EnumMaskField(const std::string& label, const reflect::Value& value) = 0;
    virtual reflect::Value EnumPopup(const std::string& label, const reflect::Value& value) = 0;
    virtual std::string TextField(const std::string& text) = 0;
    // Absent text shows "null" and stays absent.
    virtual std::optional<std::string> TextField(const std::string& label, const std::optional<std::string>& text) = 0;
    virtual reflect::Value ObjectField(const reflect::Value& object, const reflect::TypeInfo* type) = 0;
    virtual bool Toggle(const std::string& label, bool value) = 0;
    virtual float FloatField(const std::string& label, float value) = 0;
    virtual double DoubleField(const std::string& label, double value) = 0;
    virtual void SetLabelWidth(int width) = 0;
    virtual int GetIndentLevel() = 0;
    // The level stays raised for as long as the returned scope lives, so dropping the result ends
    // it at once.
    virtual GUIScope Indent() = 0;
};

}  // namespace DataInspector
