#pragma once

#include "framework/GlobalSystem.h"
#include "platform/engine/TypeName.h"

class FaceBookSubSystem : public GlobalSystem<FaceBookSubSystem> {};

ENGINE_TYPE_NAME(FaceBookSubSystem, "FaceBookSubSystem")
