#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "platform/engine/TypeName.h"

class NewDecoAssetManager : public GlobalSystem<NewDecoAssetManager>, public IInitable {
public:
    void Init() override;
    void Release() override;
};

ENGINE_TYPE_NAME(NewDecoAssetManager, "NewDecoAssetManager")
