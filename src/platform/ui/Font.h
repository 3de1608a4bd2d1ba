#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace engine {

// A font of text labels. Headless: it draws nothing; what it keeps is the notice that its glyph texture
// was rebuilt (raised by tests where the toolkit would raise it). Main thread only.
class Font : public Object {
public:
    explicit Font(std::string name) : Object(std::move(name)) {}

    // Raised with the font whose glyph texture was rebuilt; process-wide, so listen with an owner.
    static Event<std::shared_ptr<Font>>& TextureRebuilt() {
        static Event<std::shared_ptr<Font>> event;
        return event;
    }
};

}  // namespace engine
