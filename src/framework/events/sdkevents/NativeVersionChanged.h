#pragma once

#include <string>

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// The installed app's version code differs from the one saved before.
class NativeVersionChanged : public Subject<NativeVersionChanged> {
public:
    NativeVersionChanged& Data(std::string oldVersion, std::string newVersion) {
        OldVersion = std::move(oldVersion);
        NewVersion = std::move(newVersion);
        return *this;
    }

    std::string OldVersion;
    std::string NewVersion;
};
ENGINE_TYPE_NAME(NativeVersionChanged, "MirelSDK.SDKEvents.NativeVersionChanged")

}  // namespace MirelSDK::SDKEvents
