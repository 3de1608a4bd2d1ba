#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "platform/engine/TypeName.h"

class SDKManagerPack : public GlobalSystem<SDKManagerPack>, public IInitable, public IOnGameResReady {
public:
    void Init() override;
    void Release() override;
    void OnGameResReady() override;
};

ENGINE_TYPE_NAME(SDKManagerPack, "SDKManagerPack")
