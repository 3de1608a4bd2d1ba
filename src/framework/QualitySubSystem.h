#pragma once

#include "framework/IStart.h"
#include "framework/SubSystem.h"
#include "platform/engine/TypeName.h"

class QualitySubSystem : public SubSystem, public IStart {
public:
    void Start() override;
};

ENGINE_TYPE_NAME(QualitySubSystem, "QualitySubSystem")
