#pragma once

#include <string>
#include <utility>

#include "analytics/schema/bi.pb.h"
#include "framework/DebugUtil.h"

namespace MirelSDK {

// The purchase steps as analytics events, and the purchase manager's error log, whose every text is
// also a Failure event carrying the text with its placeholders unfilled. Main thread only.
class IapDetailEvent {
public:
    static void Send(BiEventCommon::IapStep step, const std::string& productId,
                     const std::string& paymentId = {}, const std::string& data = {});

    template <class... A>
    static void LogError(const std::string& format, A&&... args) {
        DebugUtil::LogError(format, std::forward<A>(args)...);
        Send(BiEventCommon::IAP_STEP_FAILURE, {}, {}, format);
    }
};

}  // namespace MirelSDK
