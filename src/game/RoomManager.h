#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "framework/IUpdatable.h"
#include "platform/engine/TypeName.h"

class RoomManager : public GlobalSystem<RoomManager>,
                    public IUpdatable,
                    public IInitable,
                    public IOnGameResReady {
public:
    void Update(float deltaTime) override;
    void Init() override;
    void Release() override;
    void OnGameResReady() override;
};

ENGINE_TYPE_NAME(RoomManager, "RoomManager")
