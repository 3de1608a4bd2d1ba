/*
 * Works out what a store payment is worth in rewards and puts that into the player's bag. The
 * worth is fixed as text when the payment service calls back at verification, and a later claim
 * turns the text back into rewards and grants them. A payment that carries no such text is valued
 * during the claim by the same rules. The limited-time sale feeds both paths through its gem
 * bonus, and the mutex guards that sale alone.
 */
#include "ShopPurchaseService.h"

#include <array>
#include <string_view>

#include "HandlerReplies.h"
#include "platform/json/Json.h"

namespace localserver {

namespace {

constexpr uint32_t kGemId = 1003;
constexpr uint64_t kHourMs = 60 * 60 * 1000;

// The shop table's packs, as the client's content lists them.
struct ShopPack {
    int shopId;
    std::string_view productId;
    // Used only when neither a promotion pack nor the activity bank decides the credit. The rows
    // with 0 therefore give just the sale bonus when there is no bank value.
    uint32_t gems;
};
constexpr std::array<ShopPack, 9> kShopPacks{{
    {1, "com.mirelworks.homedeco.gem1", 60},
    {2, "com.mirelworks.homedeco.gem2", 330},
    {3, "com.mirelworks.homedeco.gem3", 700},
    {4, "com.mirelworks.homedeco.gem4", 1500},
    {5, "com.mirelworks.homedeco.level1", 300},
    {6, "com.mirelworks.homedeco.time1", 700},
    {7, "com.mirelworks.homedeco.piggy1", 0},
    {8, "com.mirelworks.homedeco.piggy2", 0},
    {9, "com.mirelworks.homedeco.piggy3", 0},
}};

const ShopPack* FindPack(std::string_view productId) {
    for (const ShopPack& pack : kShopPacks) {
        if (pack.productId == productId) return &pack;
    }
    return nullptr;
}

// Rewards as [[type, id, count], ...].
std::string RewardsText(const google::protobuf::RepeatedPtrField<Reward>& rewards) {
    // Starting from an array makes an empty list come out as "[]", which RewardsOf reads back as
    // no rewards. One reward of 330 gems becomes a single row ending in 1003,330.
    engine::json::Json text = engine::json::Json::array();
    for (const Reward& reward : rewards)
        text.push_back({static_cast<int>(reward.reward_type()), reward.reward_id(), reward.reward_num()});
    return engine::json::WriteCompact(text);
}

google::protobuf::RepeatedPtrField<Reward> RewardsOf(const std::string& text) {
    google::protobuf::RepeatedPtrField<Reward> rewards;
    const std::optional<engine::json::Json> parsed = engine::json::TryParse(text);
    if (!parsed || !parsed->is_array()) return rewards;
    for (const engine::json::Json& row : *parsed) {
        // A row that doesn't fit is skipped and the others still count. The type checks come
        // before the get calls, which rely on them.
        if (!row.is_array() || row.size() != 3 || !row[0].is_number_integer() || !row[1].is_number_unsigned() ||
            !row[2].is_number_unsigned() || !RewardType_IsValid(row[0].get<int>()))
            continue;
        Reward& reward = *rewards.Add();
        reward.set_reward_type(static_cast<RewardType>(row[0].get<int>()));
        reward.set_reward_id(row[1].get<uint32_t>());
        reward.set_reward_num(row[2].get<uint32_t>());
    }
    return rewards;
}

}  // namespace

ShopPurchaseService::ShopPurchaseService(PaymentService& payments, BagService& bags, ActivityService& activities,
                                         PromotionPackService& packs)
    : _payments(payments), _bags(bags), _activities(activities), _packs(packs) {
    // The callback keeps a pointer to this object, so the object must stay alive and in place for
    // as long as the payment service may call it.
    _payments.SetCreditAtVerification([this](int64_t player, const std::string& productId, uint64_t nowMs) {
        return CreditTextOf(player, productId, nowMs);
    });
}

void ShopPurchaseService::AddHandlers(HandlerTable& handlers) {
    handlers.emplace("CClaimIapProduct", [this](const HandlerCall& call) { return ClaimIapProduct(call); });
    handlers.emplace("CGetShopSale", [this](const HandlerCall& call) { return GetShopSale(call); });
}

void ShopPurchaseService::SetSale(std::optional<SGetShopSale> sale) {
    std::lock_guard lock(_mutex);
    _sale = std::move(sale);
}

SGetShopSale ShopPurchaseService::SaleAt(uint64_t nowMs) {
    std::lock_guard lock(_mutex);
    if (_sale) return *_sale;
    SGetShopSale sale;
    sale.set_sale_id("sale-1");
    // The default window moves with the request, from one hour before it to 24 hours after, so it
    // is running at any request time. Its config has no "shopConfig", so it adds no bonus gems.
    sale.set_start_time(nowMs - kHourMs);
    sale.set_end_time(nowMs + 24 * kHourMs);
    sale.set_config(R"({"discount":20})");
    return sale;
}

uint32_t ShopPurchaseService::SaleBonus(int shopId, uint64_t nowMs) {
    const SGetShopSale sale = SaleAt(nowMs);
    // Both ends of the window count as inside the sale.
    if (nowMs < sale.start_time() || nowMs > sale.end_time()) return 0;
    const auto config = engine::json::TryParse(sale.config());
    if (!config || !config->is_object() || !config->contains("shopConfig") || !(*config)["shopConfig"].is_array())
        return 0;
    for (const auto& row : (*config)["shopConfig"]) {
        // A row without an id reads as -1, which matches no pack, and the first row that matches
        // decides.
        if (row.is_object() && row.value("Shop_id", -1) == shopId) return row.value("Bonus_Gem", 0u);
    }
    return 0;
}

HandlerOutcome ShopPurchaseService::ClaimIapProduct(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CClaimIapProduct&>(call.message);
    const int64_t player = PlayerOf(call);
    const PaymentService::ClaimOutcome outcome = _payments.ClaimTransaction(player, request.transaction_id());
    if (outcome.claim == PaymentService::Claim::Refused) return Refused("no verified payment of that transaction");
    const ShopPack* pack = FindPack(outcome.productId);
    // Only a Claimed outcome grants anything; a repeat skips both branches and just gets the bag.
    // A fixed credit wins over today's price even when it holds no rewards, because the test is
    // whether the text exists.
    if (outcome.claim == PaymentService::Claim::Claimed && outcome.credit) {
        _bags.Grant(player, RewardsOf(*outcome.credit));
    } else if (outcome.claim == PaymentService::Claim::Claimed && pack) {
        _bags.Grant(player, CreditOf(player, pack->shopId, pack->gems, call.nowMs));
    }
    auto reply = std::make_shared<SClaimIapProduct>();
    *reply->mutable_bag() = _bags.BagOf(player);
    return Ok(reply);
}

google::protobuf::RepeatedPtrField<Reward> ShopPurchaseService::CreditOf(int64_t player, int shopId, uint32_t gems,
                                                                     uint64_t nowMs) {
    // Pack contents are checked first and returned at once, so a promotion purchase never reaches
    // TakeBank and leaves the activity bank alone.
    if (std::optional<PromotionPackService::Rewards> contents = _packs.AwardsOf(shopId, nowMs)) return *contents;
    google::protobuf::RepeatedPtrField<Reward> rewards;
    Reward& reward = *rewards.Add();
    reward.set_reward_type(CUR);
    reward.set_reward_id(kGemId);
    // This call empties the bank, so CreditOf is not a mere price query: running it twice for one
    // payment could give two different results.
    const std::optional<uint32_t> bank = _activities.TakeBank(player, shopId, nowMs);
    // A bank value replaces both gems and bonus. Shop row 2 with a sale bonus of 50 gives 330 + 50
    // = 380, but a bank of 120 gives 120.
    reward.set_reward_num(bank ? *bank : gems + SaleBonus(shopId, nowMs));
    return rewards;
}

std::string ShopPurchaseService::CreditTextOf(int64_t player, const std::string& productId, uint64_t nowMs) {
    const ShopPack* pack = FindPack(productId);
    return RewardsText(pack ? CreditOf(player, pack->shopId, pack->gems, nowMs)
                            : google::protobuf::RepeatedPtrField<Reward>());
}

HandlerOutcome ShopPurchaseService::GetShopSale(const HandlerCall& call) {
    return Ok(std::make_shared<SGetShopSale>(SaleAt(call.nowMs)));
}

}  // namespace localserver
