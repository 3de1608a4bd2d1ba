#pragma once

#include "framework/GlobalSystem.h"
#include "framework/ILoadRes.h"
#include "platform/engine/TypeName.h"

class IAPSubSystem : public GlobalSystem<IAPSubSystem>, public ILoadRes {
public:
    engine::Routine GameStartLoad(float start, float end) override;
};

ENGINE_TYPE_NAME(IAPSubSystem, "IAPSubSystem")
