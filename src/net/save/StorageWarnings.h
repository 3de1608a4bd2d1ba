#pragma once

#include "framework/DebugUtil.h"

namespace MirelSDK {

// The debug-log warnings of the save containers' destructive operations.
class StorageWarnings {
public:
    static void Deleting() {
        MirelSDK::DebugUtil::LogWarning(
            "You are deleting some of the contents of the storage, please double check if you really want "
            "to do this");
    }
    static void Changing() {
        MirelSDK::DebugUtil::LogWarning(
            "You are changing some structures of the storage, please double check if you really want to do "
            "this");
    }
};

}  // namespace MirelSDK
