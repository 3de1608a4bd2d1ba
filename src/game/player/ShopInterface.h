#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "game/player/Goods.h"

// The one purchase flow of decoration items, in the currency of their price. Gems short: the gem-lack
// box. Cash short: a box offering the missing cash for gems, then the exchange and the purchase. Else
// the purchase at once. The callback gets false when a box is shown instead (and again the purchase's
// result when the box leads to one), true after a purchase, false after a failed one or an error. Main
// thread only.
class ShopInterface {
public:
    using Callback = std::function<void(bool success)>;

    static ShopInterface& Instance();

    // An id the catalogue lacks answers false.
    void Buy(int32_t itemId, Callback callback, int32_t currentRoomId, int32_t nodeId);
    void Buy(const std::shared_ptr<Goods>& goods, Callback callback, int32_t currentRoomId, int32_t nodeId);

private:
    void _Buy(const std::shared_ptr<Goods>& goods, const Callback& callback, int32_t currentRoomId,
              int32_t nodeId);
    void _OfferGemsForCash(const std::shared_ptr<Goods>& goods, const Callback& callback,
                           int32_t currentRoomId, int32_t nodeId, int64_t lack);
    void _OnGemLack(const std::shared_ptr<Goods>& goods, int32_t currentRoomId, int32_t nodeId);
    void _BuyDirectly(const std::shared_ptr<Goods>& goods, int32_t currentRoomId, const Callback& callback);
    static void _ReportPurchase(const Goods& goods, int32_t currentRoomId);
};
