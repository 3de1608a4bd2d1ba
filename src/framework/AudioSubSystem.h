#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "platform/engine/TypeName.h"

class AudioSubSystem : public GlobalSystem<AudioSubSystem>, public IInitable, public IOnGameResReady {
public:
    void Init() override;
    void Release() override;
    void OnGameResReady() override;
};

ENGINE_TYPE_NAME(AudioSubSystem, "AudioSubSystem")
