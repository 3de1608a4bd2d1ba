#pragma once

#include <optional>

#include "ui/popup/PopupOffers.h"

// What the popup rules ask of the monetisation layer: the lobby offer of the promotion packs, the piggy
// bank of the activities and whether the limited-time discount runs.
class MonetisationPopupOffers : public PopupOffers {
public:
    void TryPopupPromotionPack() override;
    std::optional<PigBank> GetPigBank() override;
    bool IsInDiscountTime() override;
};
