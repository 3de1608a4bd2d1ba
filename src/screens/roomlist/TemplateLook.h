#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Sprite;
}

// The look some children of a pooled cell had when the cell was cloned from its template (shown or
// hidden, text, sprite), so that every binding can start from it rather than from the previous room's.
class TemplateLook {
public:
    // Remembers the object as it is now; nothing for a missing object.
    void Keep(const engine::Ref<engine::SceneObject>& object);
    // Puts every kept object that still exists back as it was kept.
    void Restore() const;

private:
    struct Entry {
        engine::Ref<engine::SceneObject> object;
        bool active = false;
        std::optional<std::string> text;
        std::optional<std::shared_ptr<engine::Sprite>> sprite;
    };
    std::vector<Entry> _entries;
};
