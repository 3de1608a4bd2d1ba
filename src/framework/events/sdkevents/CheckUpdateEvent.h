#pragma once

#include <cstdint>
#include <string>

#include "framework/events/AppUpdateResult.h"
#include "framework/events/Subject.h"

namespace MirelSDK::SDKEvents {

// A step of the app-version check: its start, its finish with the result, or its failure.
class CheckUpdateEvent : public Subject<CheckUpdateEvent> {
public:
    enum class CheckUpdateEventType : int32_t {
        CHECK_UPDATE_EVENT_TYPE_START = 0,
        CHECK_UPDATE_EVENT_TYPE_FINISH = 1,
        CHECK_UPDATE_EVENT_TYPE_FAILURE = 2,
    };

    CheckUpdateEvent& Data(CheckUpdateEventType type, AppUpdateResult result, std::string error) {
        checkUpdateEventType = type;
        updateResult = result;
        errno_ = std::move(error);
        return *this;
    }

    CheckUpdateEventType checkUpdateEventType = CheckUpdateEventType::CHECK_UPDATE_EVENT_TYPE_START;
    AppUpdateResult updateResult = AppUpdateResult::Newest;
    // The error text of a failure ("errno" is taken by the C library).
    std::string errno_;
};
ENGINE_TYPE_NAME(CheckUpdateEvent, "MirelSDK.SDKEvents.CheckUpdateEvent")

}  // namespace MirelSDK::SDKEvents
