/*
 * Declares a global system that joins resource loading and the resources-ready notification by
 * overriding one method of each interface.
 */
#pragma once

#include "framework/GlobalSystem.h"
#include "framework/ILoadRes.h"
#include "framework/IOnGameResReady.h"
#include "platform/engine/TypeName.h"

class AdsSubsystem : public GlobalSystem<AdsSubsystem>, public ILoadRes, public IOnGameResReady {
public:
    engine::Routine GameStartLoad(float start, float end) override;
    void OnGameResReady() override;
};

ENGINE_TYPE_NAME(AdsSubsystem, "AdsSubsystem")
