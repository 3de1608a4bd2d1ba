#include "framework/RenderTextureFactory.h"

void RenderTextureFactory::Init() {}

void RenderTextureFactory::Release() {}
