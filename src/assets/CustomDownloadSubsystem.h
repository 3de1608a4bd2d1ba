#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IUpdatable.h"
#include "platform/engine/TypeName.h"

class CustomDownloadSubsystem : public GlobalSystem<CustomDownloadSubsystem>, public IUpdatable {
public:
    void Update(float deltaTime) override;
};

ENGINE_TYPE_NAME(CustomDownloadSubsystem, "CustomDownloadSubsystem")
