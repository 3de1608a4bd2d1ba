#pragma once

#include "framework/GlobalSystem.h"
#include "platform/engine/TypeName.h"

class Texture2DFactory : public GlobalSystem<Texture2DFactory> {};

ENGINE_TYPE_NAME(Texture2DFactory, "Texture2DFactory")
