#pragma once

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// An ad was closed.
class AdsCloseEvent : public Subject<AdsCloseEvent> {
public:
    AdsCloseEvent& Data() { return *this; }
};
ENGINE_TYPE_NAME(AdsCloseEvent, "MirelSDK.SDKEvents.AdsCloseEvent")

}  // namespace MirelSDK::SDKEvents
