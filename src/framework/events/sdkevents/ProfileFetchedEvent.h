#pragma once

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// The profile check succeeded.
class ProfileFetchedEvent : public Subject<ProfileFetchedEvent> {};
ENGINE_TYPE_NAME(ProfileFetchedEvent, "MirelSDK.SDKEvents.ProfileFetchedEvent")

}  // namespace MirelSDK::SDKEvents
