/*
 * Holds a label's string and font, and counts the font texture changes it is told of. The setters
 * only store what they are given; no layout or drawing happens here.
 */
#pragma once

#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/MaskableGraphic.h"

namespace engine {

// A text label (UTF-8).
class Text : public MaskableGraphic {
public:
    Text() = default;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const std::shared_ptr<Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
    // Told that its font's glyph texture changed (headless: counted).
    void FontTextureChanged() { ++fontTextureChanges_; }
    int FontTextureChangeCount() const { return fontTextureChanges_; }

    // The implicit copy constructor does the work: the clone gets its own string and the current
    // change count, but shares the font object.
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Text>(*this); }

private:
    std::string text_;
    std::shared_ptr<Font> font_;
    int fontTextureChanges_ = 0;
};

ENGINE_REGISTER_COMPONENT(Text, "engine.UI.Text")

}  // namespace engine
