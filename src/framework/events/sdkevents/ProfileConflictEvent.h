#pragma once

#include <memory>

#include "framework/events/Subject.h"
#include "platform/profile.pb.h"

namespace MirelSDK::SDKEvents {

// The server's copy of the save conflicts with the local one.
class ProfileConflictEvent : public Subject<ProfileConflictEvent> {
public:
    ProfileConflictEvent& Data(std::shared_ptr<::Profile> profile) {
        ServerProfile = std::move(profile);
        return *this;
    }

    std::shared_ptr<::Profile> ServerProfile;
};
ENGINE_TYPE_NAME(ProfileConflictEvent, "MirelSDK.SDKEvents.ProfileConflictEvent")

}  // namespace MirelSDK::SDKEvents
