#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/ui/Text.h"

// A text that keeps its rich text as it is set: inline pictures written <quad name=NAME .../> and
// hyperlinks written <a href=TARGET>label</a> (the target may be quoted). A tap on a hyperlink raises
// onHrefClick with its target; what a target does is bound by the window that holds the text.
class LinkImageText : public engine::Text {
public:
    struct HrefInfo {
        std::string href;
        std::string label;
        bool operator==(const HrefInfo&) const = default;
    };

    LinkImageText() = default;
    // A copy keeps the text and the look, not the listeners.
    LinkImageText(const LinkImageText& other) : engine::Text(other) {}

    engine::Event<const std::string&> onHrefClick;

    // The hyperlinks of the text, in order.
    std::vector<HrefInfo> Hrefs() const;
    // The names of the inline pictures, in order.
    std::vector<std::string> Pictures() const;
    // A tap on hyperlink `index`: raises onHrefClick with its target; false for no such link.
    bool ClickHref(std::size_t index);

    std::shared_ptr<Component> Clone() const override { return std::make_shared<LinkImageText>(*this); }
};

ENGINE_REGISTER_COMPONENT(LinkImageText, "LinkImageText")
