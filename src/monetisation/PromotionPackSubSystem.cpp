#include "monetisation/PromotionPackSubSystem.h"

void PromotionPackSubSystem::Init() {}

void PromotionPackSubSystem::Release() {}

void PromotionPackSubSystem::OnGameResReady() {}

void PromotionPackSubSystem::Update(float) {}
