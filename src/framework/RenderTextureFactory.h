#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "platform/engine/TypeName.h"

class RenderTextureFactory : public GlobalSystem<RenderTextureFactory>, public IInitable {
public:
    void Init() override;
    void Release() override;
};

ENGINE_TYPE_NAME(RenderTextureFactory, "RenderTextureFactory")
