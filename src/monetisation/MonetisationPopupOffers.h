#pragma once

#include <optional>

#include "ui/popup/PopupOffers.h"

// What the popup rules ask of the monetisation layer: the lobby offer of the promotion packs and whether
// the limited-time discount runs. The piggy bank has no activity here yet, so there is none.
class MonetisationPopupOffers : public PopupOffers {
public:
    void TryPopupPromotionPack() override;
    std::optional<PigBank> GetPigBank() override { return std::nullopt; }
    bool IsInDiscountTime() override;
};
