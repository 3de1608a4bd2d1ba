#pragma once

#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/MaskableGraphic.h"

namespace engine {

// A text label (UTF-8).
class Text : public MaskableGraphic {
public:
    Text() = default;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    std::shared_ptr<Component> Clone() const override { return std::make_shared<Text>(*this); }

private:
    std::string text_;
};

ENGINE_REGISTER_COMPONENT(Text, "engine.UI.Text")

}  // namespace engine
