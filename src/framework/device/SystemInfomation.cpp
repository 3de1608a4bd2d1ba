/*
 * Asks the engine for the advertising identifier and keeps the answer in the static ADID when the
 * callback reports success.
 */
#include "framework/device/SystemInfomation.h"

#include "framework/DebugUtil.h"
#include "platform/engine/Log.h"
#include "platform/services/DeviceInfo.h"

namespace MirelSDK {

void SystemInfomation::OnRuntimeLoad() {
    DebugUtil::Log("Start Runtimeload SystemInfomation");
    engine::DeviceInfo::RequestAdvertisingIdentifierAsync(&SystemInfomation::RequestADIDCallback);
}

void SystemInfomation::RequestADIDCallback(const std::string& adid, bool success, const std::string&) {
    // A failed request leaves ADID as it was, and its error text is ignored.
    if (!success) return;
    engine::Log::Info(" SystemInfomation completed , and trigger the event");
    ADID = adid;
}

}  // namespace MirelSDK
