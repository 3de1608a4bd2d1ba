#pragma once

#include <string>

#include "platform/json/MemberTable.h"

namespace MirelSDK {

// Debug settings, loaded from the built-in resource "Settings/DebugConfigController"; no game rule reads
// them.
class DebugConfigController {
public:
    static inline const std::string DebugConfigControllerPath = "Settings/DebugConfigController";

    // Loaded on first use; null while the asset is missing (the next use tries again).
    static DebugConfigController* Instance();

    int _maxEnergy = 5;

    static const engine::json::MemberTable<DebugConfigController>& Members();
};

}  // namespace MirelSDK
