#pragma once

#include "platform/engine/Engine.h"

namespace MirelSDK {

// SDK host component; its start and per-frame callbacks do nothing.
class SDKManager : public engine::Component {};
ENGINE_REGISTER_COMPONENT(SDKManager, "MirelSDK.SDKManager")

}  // namespace MirelSDK
