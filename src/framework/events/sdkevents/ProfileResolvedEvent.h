#pragma once

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// A conflict was resolved; server tells whether the server copy was taken.
class ProfileResolvedEvent : public Subject<ProfileResolvedEvent> {
public:
    ProfileResolvedEvent& Data(bool server) {
        this->server = server;
        return *this;
    }

    bool server = false;
};
ENGINE_TYPE_NAME(ProfileResolvedEvent, "MirelSDK.SDKEvents.ProfileResolvedEvent")

}  // namespace MirelSDK::SDKEvents
