/*
 * Forwards the popup rules' requests to the promotion pack, piggy bank and discount systems;
 * without the pack system the offer is skipped, and without the discount system no discount counts
 * as running.
 */
#include "monetisation/MonetisationPopupOffers.h"

#include "monetisation/DiscountSystem.h"
#include "monetisation/PromotionPackSubSystem.h"
#include "monetisation/activities/NewActivityPigBank.h"

void MonetisationPopupOffers::TryPopupPromotionPack() {
    if (PromotionPackSubSystem::Instance) PromotionPackSubSystem::Instance->TryPopupPromotionPack();
}

std::optional<PopupOffers::PigBank> MonetisationPopupOffers::GetPigBank() {
    return NewActivityPigBank::PopupPigBank();
}

bool MonetisationPopupOffers::IsInDiscountTime() {
    return DiscountSystem::Instance && DiscountSystem::Instance->IsInActivityTime();
}
