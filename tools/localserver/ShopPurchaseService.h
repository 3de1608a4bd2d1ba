#pragma once

#include <mutex>
#include <optional>

#include "ActivityService.h"
#include "BagService.h"
#include "PaymentService.h"
#include "PromotionPackService.h"
#include "ServerHandler.h"
#include "home/home_api.pb.h"

namespace localserver {

// The credit of store purchases ("/api/home/shop/iap") and the limited-time shop sale
// ("/api/home/shop/sale_activity"). A claim credits a transaction the payment service verified or
// fulfilled for the player, once, with what its payment was worth when it was verified: the contents of
// the promotion pack its shop row sells; else the gems of its shop pack plus the running sale's bonus for
// that pack, or for a pack the current activity sells the activity bank's value (the bank emptied then).
// A payment verified before credits were fixed is worth what the claim finds. A repeat answers the
// current bag and credits nothing; any other transaction is refused. The sale is a day around the request unless a test scripts one.
// Thread-safe.
class ShopPurchaseService {
public:
    ShopPurchaseService(PaymentService& payments, BagService& bags, ActivityService& activities,
                        PromotionPackService& packs);

    void AddHandlers(HandlerTable& handlers);

    // The sale every later request gets; none puts the default back.
    void SetSale(std::optional<SGetShopSale> sale);

private:
    HandlerOutcome ClaimIapProduct(const HandlerCall& call);
    HandlerOutcome GetShopSale(const HandlerCall& call);
    SGetShopSale SaleAt(uint64_t nowMs);
    // The running sale's bonus gems of the shop row.
    uint32_t SaleBonus(int shopId, uint64_t nowMs);
    // What a claim of the shop row credits.
    google::protobuf::RepeatedPtrField<Reward> CreditOf(int64_t player, int shopId, uint32_t gems, uint64_t nowMs);
    // CreditOf the product's pack as text; none credited for a product without a pack.
    std::string CreditTextOf(int64_t player, const std::string& productId, uint64_t nowMs);

    PaymentService& _payments;
    BagService& _bags;
    ActivityService& _activities;
    PromotionPackService& _packs;
    std::mutex _mutex;
    std::optional<SGetShopSale> _sale;
};

}  // namespace localserver
