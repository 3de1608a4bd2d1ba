#pragma once

#include <optional>

#include "analytics/schema/bi.pb.h"
#include "framework/device/DeviceHelper.h"

namespace MirelSDK {

class StorageCommon;

// Builds the common header of one analytics event from the save's account record, the device facts, the
// versions, the login and the network state as they are at this moment. Main thread only.
class BICommonBuilder {
public:
    // No header while the save is not ready or has no account record.
    static std::optional<BiEvent::Common> Build();
    // The network as the header names it: "Unknown", "NoNetwork", "Cellular" or "Wifi".
    static const char* NetworkStatusName(DeviceHelper::NetworkStatus status);

private:
    static void FillAccount(const StorageCommon& account, BiEvent::Common& common);
    static void FillDevice(const StorageCommon& account, BiEvent::Common& common);
    static void FillState(BiEvent::Common& common);
};

}  // namespace MirelSDK
