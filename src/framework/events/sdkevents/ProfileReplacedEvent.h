#pragma once

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// A conflict was resolved in favour of the server copy.
class ProfileReplacedEvent : public Subject<ProfileReplacedEvent> {
public:
    ProfileReplacedEvent& Data(bool clear) {
        this->clear = clear;
        return *this;
    }

    bool clear = false;
};
ENGINE_TYPE_NAME(ProfileReplacedEvent, "MirelSDK.SDKEvents.ProfileReplacedEvent")

}  // namespace MirelSDK::SDKEvents
