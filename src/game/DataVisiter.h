#pragma once

#include "framework/GlobalSystem.h"
#include "platform/engine/TypeName.h"

class DataVisiter : public GlobalSystem<DataVisiter> {};

ENGINE_TYPE_NAME(DataVisiter, "DataVisiter")
