/*
 * Keeps an input field's text within its character limit and in step with its label. Every change
 * of the text ends in Store; SetText and Type then raise the event, the other setters stay silent.
 */
#include "platform/ui/InputField.h"

#include "platform/text/Utf8.h"

namespace engine {
namespace {

std::string Limited(const std::string& text, int limit) {
    if (limit <= 0) return text;
    // Cuts by code points, as a cut by bytes could split a UTF-8 character.
    const std::u32string chars = Utf8::ToCodePoints(text);
    if (static_cast<int>(chars.size()) <= limit) return text;
    return Utf8::FromCodePoints(std::u32string_view(chars).substr(0, limit));
}

}  // namespace

void InputField::SetText(const std::string& text) {
    const std::string limited = Limited(text, characterLimit_);
    // Compared after cutting: with limit 3 and "abc" stored, setting "abcd" changes nothing and
    // raises nothing.
    if (limited == text_) return;
    Store(limited);
    onValueChanged.Raise(text_);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    Store(Limited(text, characterLimit_));
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit;
    SetTextWithoutNotify(text_);
}

void InputField::SetTextComponent(Ref<Text> text) {
    textComponent_ = std::move(text);
    Store(text_);
}

void InputField::Type(const std::string& input) {
    if (!IsInteractable()) return;
    int length = static_cast<int>(Utf8::ToCodePoints(text_).size());
    for (char32_t c : Utf8::ToCodePoints(input)) {
        if (characterLimit_ > 0 && length >= characterLimit_) return;
        // Characters are only appended, so the index given to the validator is the current length.
        const char32_t accepted = onValidateInput ? onValidateInput(text_, length, c) : c;
        // A dropped character takes up no room under the limit, and the rest of the input is still
        // tried.
        if (accepted == 0) continue;
        std::string next = text_;
        Utf8::Append(next, accepted);
        Store(std::move(next));
        ++length;
        onValueChanged.Raise(text_);
    }
}

void InputField::Store(std::string text) {
    text_ = std::move(text);
    if (textComponent_) textComponent_->SetText(text_);
}

}  // namespace engine
