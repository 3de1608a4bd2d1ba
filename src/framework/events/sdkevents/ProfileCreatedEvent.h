#pragma once

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// The server created the profile.
class ProfileCreatedEvent : public Subject<ProfileCreatedEvent> {};
ENGINE_TYPE_NAME(ProfileCreatedEvent, "MirelSDK.SDKEvents.ProfileCreatedEvent")

}  // namespace MirelSDK::SDKEvents
