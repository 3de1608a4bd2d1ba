#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"

// One cached decoration asset: the relative path (or picture address) it was loaded for, the loaded
// engine object, the live handles that use it, and the game time at which the last of them let it go
// (0 until then).
class AssetData {
public:
    std::string resKey;
    std::shared_ptr<engine::Object> asset;
    int refCount = 0;
    float lastUsingTime = 0;
};
