#include "framework/AudioSubSystem.h"

void AudioSubSystem::Init() {}

void AudioSubSystem::Release() {}

void AudioSubSystem::OnGameResReady() {}
