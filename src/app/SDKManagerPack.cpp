#include "app/SDKManagerPack.h"

void SDKManagerPack::Init() {}

void SDKManagerPack::Release() {}

void SDKManagerPack::OnGameResReady() {}
