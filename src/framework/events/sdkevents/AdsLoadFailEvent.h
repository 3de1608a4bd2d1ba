#pragma once

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// An ad failed to load.
class AdsLoadFailEvent : public Subject<AdsLoadFailEvent> {
public:
    AdsLoadFailEvent& Data() { return *this; }
};
ENGINE_TYPE_NAME(AdsLoadFailEvent, "MirelSDK.SDKEvents.AdsLoadFailEvent")

}  // namespace MirelSDK::SDKEvents
