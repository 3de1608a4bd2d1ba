#pragma once

#include <functional>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

// A one-line text entry (UTF-8). The character limit counts characters (code points); 0 means none.
// Typed characters go through onValidateInput, which returns the character to insert or 0 to drop it.
class InputField : public Selectable {
public:
    using Validator = std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)>;

    InputField() = default;
    InputField(const InputField& other)
        : Selectable(other),
          text_(other.text_),
          characterLimit_(other.characterLimit_),
          textComponent_(other.textComponent_) {}

    Event<const std::string&> onValueChanged;
    Validator onValidateInput;

    const std::string& GetText() const { return text_; }
    // Cuts the text to the character limit; raises onValueChanged when the text changes.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    int CharacterLimit() const { return characterLimit_; }
    // Cuts the current text to the new limit.
    void SetCharacterLimit(int limit);
    // The label that shows the text.
    Ref<Text> TextComponent() const { return textComponent_; }
    void SetTextComponent(Ref<Text> text);

    // The player types `input`: each character is validated and appended while the limit allows, and
    // every accepted character raises onValueChanged. Nothing when not interactable.
    void Type(const std::string& input);

    std::shared_ptr<Component> Clone() const override { return std::make_shared<InputField>(*this); }
    void RemapRefs(const RefRemap& remap) override { textComponent_ = remap(textComponent_); }

private:
    void Store(std::string text);

    std::string text_;
    int characterLimit_ = 0;
    Ref<Text> textComponent_;
};

ENGINE_REGISTER_COMPONENT(InputField, "engine.UI.InputField")

}  // namespace engine
