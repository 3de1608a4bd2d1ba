/*
 * Edits a primitive by switching on the kind of its runtime type, drawing the matching widget and
 * boxing the result in the same C++ type. All editable kinds meet at the final
 * ApplyValueIfNotEqual, which gets the old value itself where input is refused. The type passed in
 * is ignored.
 */
#include "devtools/inspector/visualizers/PrimitiveVisualizer.h"

#include "devtools/inspector/GUITools.h"
#include "devtools/inspector/InspectorErrors.h"
#include "devtools/inspector/reflect/CultureNumbers.h"
#include "devtools/inspector/reflect/TypeOf.h"

namespace DataInspector {

using reflect::Box;
using reflect::CultureNumbers;
using reflect::PrimitiveKind;
using reflect::Value;

namespace {

// T must be the exact C++ type behind the value's runtime type, because the pointer is cast from
// void* without a check; the switch below guarantees the match. The value must not be absent.
template <class T>
const T& Read(const Value& value) {
    return value.As<T>(*value.RuntimeType());
}

// An integer edited in an IntField, cut to the width of T.
template <class T>
Value NarrowField(const std::string& name, const Value& value) {
    // The cast wraps instead of clamping: 300 typed for a uint8_t becomes 44, and 200 for an
    // int8_t becomes -56.
    return Box(static_cast<T>(GUITools::IntField(name, static_cast<int>(Read<T>(value)))));
}

// A 64-bit integer edited as text: text that does not parse keeps the value.
template <class T, class Parse>
Value WideField(const std::string& name, const Value& value, Parse parse) {
    // A field that returns no text counts as empty text and goes through the parser like any other
    // input.
    const std::string text = GUITools::TextField(name, value.ToText()).value_or("");
    const auto parsed = parse(text, Culture::Current());
    return parsed ? Box(static_cast<T>(*parsed)) : value;
}

}  // namespace

bool PrimitiveVisualizer::InspectSelf(Inspector&, const std::string& name, Value& value, const reflect::TypeInfo*) {
    // Has to come first, as an absent value has no runtime type to switch on.
    if (!value) {
        GUITools::LabelField(name, "null");
        return false;
    }
    const reflect::TypeInfo& type = *value.RuntimeType();
    Value edited;
    switch (type.primitive) {
    case PrimitiveKind::Bool:
        edited = Box(GUITools::Toggle(name, Read<bool>(value)));
        break;
    case PrimitiveKind::UInt8:
        edited = NarrowField<uint8_t>(name, value);
        break;
    case PrimitiveKind::Int8:
        edited = NarrowField<int8_t>(name, value);
        break;
    case PrimitiveKind::Int16:
        edited = NarrowField<int16_t>(name, value);
        break;
    case PrimitiveKind::UInt16:
        edited = NarrowField<uint16_t>(name, value);
        break;
    case PrimitiveKind::Int32:
        edited = Box(static_cast<int32_t>(GUITools::IntField(name, Read<int32_t>(value))));
        break;
    case PrimitiveKind::UInt32:
        // Goes through a 64-bit field because values above 2147483647 do not fit an int. The cast
        // keeps the low 32 bits, so typing -1 gives 4294967295.
        edited = Box(static_cast<uint32_t>(GUITools::LongField(name, Read<uint32_t>(value))));
        break;
    case PrimitiveKind::Int64:
        edited = WideField<int64_t>(name, value, CultureNumbers::ParseInt64);
        break;
    case PrimitiveKind::UInt64:
        edited = WideField<uint64_t>(name, value, CultureNumbers::ParseUInt64);
        break;
    case PrimitiveKind::IntPtr:
    case PrimitiveKind::UIntPtr:
        // The returned text is discarded and the old value passed on, so typing here has no
        // effect.
        GUITools::TextField(name, value.ToText());
        edited = value;
        break;
    case PrimitiveKind::Char: {
        const std::string text = GUITools::TextField(name, value.ToText()).value_or("");
        // Only the first character is kept: "abc" gives 'a'. Empty text has no front() to read and
        // keeps the old character.
        edited = text.empty() ? value : Box(text.front());
        break;
    }
    case PrimitiveKind::Float:
        edited = Box(GUITools::FloatField(name, Read<float>(value)));
        break;
    case PrimitiveKind::Double:
        edited = Box(GUITools::DoubleField(name, Read<double>(value)));
        break;
    default:
        // Reached by a runtime type whose primitive kind has no case above; it throws before
        // anything is applied.
        throw NotImplementedError(type.name);
    }
    return ApplyValueIfNotEqual(value, edited);
}

}  // namespace DataInspector
