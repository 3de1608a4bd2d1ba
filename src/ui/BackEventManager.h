#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "platform/engine/TypeName.h"

class BackEventManager : public GlobalSystem<BackEventManager>, public IInitable {
public:
    void Init() override;
    void Release() override;
};

ENGINE_TYPE_NAME(BackEventManager, "BackEventManager")
