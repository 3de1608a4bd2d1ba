#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/assets/SpriteAtlas.h"
#include "platform/engine/Event.h"

namespace engine {

// The toolkit's requests for a sprite atlas that is not loaded: a listener gets the atlas name and the
// callback to hand the atlas (or null) to. Raised by tests where the toolkit would raise it.
// Process-wide, so listen with an owner. Main thread only.
class SpriteAtlasManager {
public:
    using AtlasCallback = std::function<void(std::shared_ptr<SpriteAtlas>)>;

    static Event<const std::string&, AtlasCallback>& AtlasRequested() {
        static Event<const std::string&, AtlasCallback> event;
        return event;
    }
    static void RequestAtlas(const std::string& atlasName, AtlasCallback callback) {
        AtlasRequested().Raise(atlasName, std::move(callback));
    }
};

}  // namespace engine
