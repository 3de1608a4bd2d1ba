#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "framework/IUpdatable.h"
#include "platform/engine/TypeName.h"

class PromotionPackSubSystem : public GlobalSystem<PromotionPackSubSystem>,
                               public IInitable,
                               public IOnGameResReady,
                               public IUpdatable {
public:
    void Init() override;
    void Release() override;
    void OnGameResReady() override;
    void Update(float deltaTime) override;
};

ENGINE_TYPE_NAME(PromotionPackSubSystem, "PromotionPackSubSystem")
