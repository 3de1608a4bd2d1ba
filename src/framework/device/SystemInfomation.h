#pragma once

#include <string>

#include "framework/Manager.h"
#include "platform/engine/ComponentRegistry.h"

namespace MirelSDK {

// Holds the advertising id, asked of the engine once when the application loads.
class SystemInfomation : public Manager<SystemInfomation> {
public:
    // Empty until the request succeeds.
    static inline std::string ADID;

    // Run once at application load (the executable's start-up).
    static void OnRuntimeLoad();
    static void RequestADIDCallback(const std::string& adid, bool success, const std::string& error);
    static std::string GetADID() { return ADID; }
};

ENGINE_REGISTER_COMPONENT(SystemInfomation, "MirelSDK.SystemInfomation")

}  // namespace MirelSDK
