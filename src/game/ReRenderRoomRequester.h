#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IUpdatable.h"
#include "platform/engine/TypeName.h"

class ReRenderRoomRequester : public GlobalSystem<ReRenderRoomRequester>, public IUpdatable {
public:
    void Update(float deltaTime) override;
};

ENGINE_TYPE_NAME(ReRenderRoomRequester, "ReRenderRoomRequester")
