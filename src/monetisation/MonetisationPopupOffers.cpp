#include "monetisation/MonetisationPopupOffers.h"

#include "monetisation/DiscountSystem.h"
#include "monetisation/PromotionPackSubSystem.h"

void MonetisationPopupOffers::TryPopupPromotionPack() {
    if (PromotionPackSubSystem::Instance) PromotionPackSubSystem::Instance->TryPopupPromotionPack();
}

bool MonetisationPopupOffers::IsInDiscountTime() {
    return DiscountSystem::Instance && DiscountSystem::Instance->IsInActivityTime();
}
