#pragma once

#include "framework/GlobalSystem.h"
#include "platform/engine/TypeName.h"

class LocaleConfigManager : public GlobalSystem<LocaleConfigManager> {};

ENGINE_TYPE_NAME(LocaleConfigManager, "LocaleConfigManager")
