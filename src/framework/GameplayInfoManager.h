#pragma once

#include "framework/GlobalSystem.h"
#include "platform/engine/TypeName.h"

class GameplayInfoManager : public GlobalSystem<GameplayInfoManager> {};

ENGINE_TYPE_NAME(GameplayInfoManager, "GameplayInfoManager")
