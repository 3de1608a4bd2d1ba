#pragma once

#include <cstdint>
#include <optional>

// What the popup rules ask of the monetisation layer: the promotion packs, the piggy-bank activity and
// the limited-time discount. That layer fills GlobalHooks::popupOffers; while it is empty there is no
// pack, no piggy bank and no discount.
class PopupOffers {
public:
    // NewActivityPigBank.ActivityState.
    enum class ActivityState { None = 0, Activity = 1, Show = 2 };

    // The piggy-bank activity as it stands now.
    struct PigBank {
        bool IsReady = false;
        ActivityState State = ActivityState::None;
        // The bank's value has reached its current level's purchase limit.
        bool IsNowLevelLimiFinish = false;
        int32_t NowPigValue = 0;
    };

    virtual ~PopupOffers() = default;

    // PromotionPackSubSystem.TryPopupPromotionPack.
    virtual void TryPopupPromotionPack() = 0;
    // The piggy-bank activity; nothing when there is none or it is no piggy bank.
    virtual std::optional<PigBank> GetPigBank() = 0;
    // DiscountSystem.IsInActivityTime.
    virtual bool IsInDiscountTime() = 0;
};
