#pragma once

#include "framework/events/SubjectAggregation.h"

namespace MirelSDK {

// The SDK's process-wide event bus.
class EventManager : public SubjectAggregation {
public:
    // Created on the first read (main thread) and kept until the process ends.
    static EventManager& Instance();

private:
    static inline EventManager* instance = nullptr;
};

}  // namespace MirelSDK
