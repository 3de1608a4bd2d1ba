#include "monetisation/DiscountSystem.h"

void DiscountSystem::OnLogin() {}

void DiscountSystem::OnLogout() {}

void DiscountSystem::Update(float) {}
