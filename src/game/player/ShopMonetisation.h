#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class Goods;
class ShopMonetisationRecorder;

// What the purchase flow asks of monetisation above this layer: the gem page of the shop and the ad
// offers around a purchase. Monetisation fills the seam at start-up; until then the recorder takes the
// calls. Main thread only.
class ShopMonetisation {
public:
    virtual ~ShopMonetisation() = default;

    // UIShopController.PopupGem: the shop's gem page; onCancel runs when the player leaves it.
    virtual void PopupGem(int32_t currentRoomId, std::function<void()> onCancel) = 0;
    // UIShopController.PopupCash: the shop's cash and energy page.
    virtual void PopupCash(int32_t currentRoomId) = 0;
    // AdsSubsystem.OnLackResAndNotWannaBuy: may offer the item for a rewarded ad.
    virtual void OnLackResAndNotWannaBuy(const std::shared_ptr<Goods>& goods, int32_t currentRoomId,
                                         int32_t nodeId) = 0;
    // AdsSubsystem.OnBuyItemSuccess: may offer more copies for a rewarded ad.
    virtual void OnBuyItemSuccess(int32_t itemId) = 0;

    // The filled implementation, or the recorder.
    static ShopMonetisation& Get();
    // Monetisation's implementation, which must outlive its filling; nullptr empties the seam.
    static void Fill(ShopMonetisation* monetisation) { s_filled = monetisation; }
    static ShopMonetisationRecorder& Recorder();

private:
    static inline ShopMonetisation* s_filled = nullptr;
};
