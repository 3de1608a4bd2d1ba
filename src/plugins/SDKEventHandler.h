#pragma once

#include "framework/IInitable.h"
#include "framework/IStart.h"
#include "framework/SubSystem.h"
#include "platform/engine/TypeName.h"

class SDKEventHandler : public SubSystem, public IInitable, public IStart {
public:
    void Init() override;
    void Release() override;
    void Start() override;
};

ENGINE_TYPE_NAME(SDKEventHandler, "SDKEventHandler")
