#include "platform/ui/InputField.h"

#include <vector>

namespace engine {
namespace {

std::vector<char32_t> Decode(const std::string& text) {
    std::vector<char32_t> chars;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        chars.push_back(c);
        i += length;
    }
    return chars;
}

void Append(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Limited(const std::string& text, int limit) {
    if (limit <= 0) return text;
    const std::vector<char32_t> chars = Decode(text);
    if (static_cast<int>(chars.size()) <= limit) return text;
    std::string cut;
    for (int i = 0; i < limit; ++i) Append(cut, chars[i]);
    return cut;
}

}  // namespace

void InputField::SetText(const std::string& text) {
    const std::string limited = Limited(text, characterLimit_);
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
    int length = static_cast<int>(Decode(text_).size());
    for (char32_t c : Decode(input)) {
        if (characterLimit_ > 0 && length >= characterLimit_) return;
        const char32_t accepted = onValidateInput ? onValidateInput(text_, length, c) : c;
        if (accepted == 0) continue;
        std::string next = text_;
        Append(next, accepted);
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
