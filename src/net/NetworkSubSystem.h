/*
 * Declares the start-up step whose Init brings the request manager into being; Release does
 * nothing.
 */
#pragma once

#include "framework/IInitable.h"
#include "framework/SubSystem.h"
#include "platform/engine/TypeName.h"

class NetworkSubSystem : public SubSystem, public IInitable {
public:
    void Init() override;
    void Release() override;
};

ENGINE_TYPE_NAME(NetworkSubSystem, "NetworkSubSystem")
