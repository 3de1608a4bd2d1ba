#pragma once

#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// The install-attribution id has changed.
class AttributionIdUpdatedEvent : public Subject<AttributionIdUpdatedEvent> {};
ENGINE_TYPE_NAME(AttributionIdUpdatedEvent, "MirelSDK.SDKEvents.AttributionIdUpdatedEvent")

}  // namespace MirelSDK::SDKEvents
