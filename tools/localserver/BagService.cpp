#include "BagService.h"

#include <string>

#include "GameFixture.h"
#include "framework/utils/StringUtils.h"
#include "platform/json/Json.h"
#include "HandlerReplies.h"
#include "home/home_api.pb.h"
#include "platform/error_code.pb.h"

namespace localserver {

namespace {

constexpr const char* kBag = "bag";
constexpr const char* kDaily = "daily";
// The like reward paid, once per player.
constexpr const char* kLikeReward = "like_reward";

Reward MakeReward(RewardType type, uint32_t id, uint32_t count) {
    Reward reward;
    reward.set_reward_type(type);
    reward.set_reward_id(id);
    reward.set_reward_num(count);
    return reward;
}

// Adds `count` of a currency (1001, 1002, 1003) or of an item to the bag; a negative count takes it away.
void Add(Bag& bag, uint32_t id, int64_t count) {
    const auto plus = [count](uint32_t value) {
        return static_cast<uint32_t>(static_cast<int64_t>(value) + count);
    };
    switch (id) {
        case 1001:
            bag.set_energy(plus(bag.energy()));
            break;
        case 1002:
            bag.set_cash(plus(bag.cash()));
            break;
        case 1003:
            bag.set_gem(plus(bag.gem()));
            break;
        default: {
            uint32_t& owned = (*bag.mutable_items())[std::to_string(id)];
            owned = plus(owned);
        }
    }
}

int64_t Balance(const Bag& bag, uint32_t id) {
    switch (id) {
        case 1001:
            return bag.energy();
        case 1002:
            return bag.cash();
        case 1003:
            return bag.gem();
        default:
            return 0;
    }
}

template <class Reply>
void FillItems(Reply& reply, uint32_t itemType) {
    for (const Item& item : GameFixture::Items()) {
        if (itemType == 0 || item.item_type() == itemType) *reply.add_items() = item;
    }
}

}  // namespace

void BagService::AddTo(Bag& bag, uint32_t id, int64_t count) {
    Add(bag, id, count);
}

BagService::BagService(LocalServerState& state, PlayerDocuments& documents) : _state(state), _documents(documents) {}

void BagService::AddHandlers(HandlerTable& handlers) {
    const auto add = [&](const char* type, auto handler) { AddHandler(handlers, type, this, handler); };
    add("CListItems", &BagService::ListItems);
    add("CListItemsByIds", &BagService::ListItemsByIds);
    add("CGetBag", &BagService::GetBag);
    add("CListBagItems", &BagService::ListBagItems);
    add("CBuyItem", &BagService::BuyItem);
    add("CBuyItemAd", &BagService::BuyItemAd);
    add("CEventReward", &BagService::EventReward);
    add("CGetDailyBonus", &BagService::GetDailyBonus);
    add("CDailyReward", &BagService::DailyReward);
    add("CDailyAdReward", &BagService::DailyAdReward);
    add("CExtraReward", &BagService::ExtraReward);
    add("CLevelUpReward", &BagService::LevelUpReward);
    add("CExchangeProduct", &BagService::ExchangeProduct);
    add("CCurExchange", &BagService::CurExchange);
}

Bag BagService::BagOf(int64_t playerId) {
    std::lock_guard lock(_mutex);
    return _BagOf(playerId);
}

void BagService::SetBag(int64_t playerId, const Bag& bag) {
    std::lock_guard lock(_mutex);
    _documents.Put(playerId, kBag, bag);
}

void BagService::SetExtraReward(const Reward& reward, uint32_t extraStatus) {
    std::lock_guard lock(_mutex);
    _extraReward = reward;
    _extraStatus = extraStatus;
}

void BagService::SetIsFirst(bool isFirst) {
    std::lock_guard lock(_mutex);
    _isFirst = isFirst;
}

void BagService::SetDaily(int64_t playerId, const DailyBonusInfo& daily) {
    std::lock_guard lock(_mutex);
    _documents.Put(playerId, kDaily, daily);
}

void BagService::Grant(int64_t playerId, const google::protobuf::RepeatedPtrField<Reward>& rewards) {
    std::lock_guard lock(_mutex);
    _Grant(playerId, rewards);
}

Bag BagService::_BagOf(int64_t playerId) {
    return _documents.Get<Bag>(playerId, kBag).value_or(GameFixture::StartBag());
}

DailyBonusInfo BagService::_DailyOf(int64_t playerId) {
    if (auto stored = _documents.Get<DailyBonusInfo>(playerId, kDaily)) return *stored;
    DailyBonusInfo info;
    info.set_current_day_id(1);
    for (uint32_t day = 1; day <= 7; ++day) {
        DailyBonusItem& item = *info.add_bonus_items();
        item.set_day_id(day);
        *item.add_rewards() = MakeReward(CUR, 1002, 100 * day);
        DailyBonusItem& adItem = *info.add_bonus_ad_items();
        adItem.set_day_id(day);
        *adItem.add_rewards() = MakeReward(CUR, 1003, day);
    }
    return info;
}

Bag BagService::_Grant(int64_t playerId, const google::protobuf::RepeatedPtrField<Reward>& rewards) {
    Bag bag = _BagOf(playerId);
    for (const Reward& reward : rewards) Add(bag, reward.reward_id(), reward.reward_num());
    _documents.Put(playerId, kBag, bag);
    return bag;
}

HandlerOutcome BagService::ListItems(const HandlerCall& call) {
    auto reply = std::make_shared<SListItems>();
    FillItems(*reply, dynamic_cast<const CListItems&>(call.message).item_type());
    return Ok(reply);
}

HandlerOutcome BagService::ListItemsByIds(const HandlerCall& call) {
    auto reply = std::make_shared<SListItemsByIds>();
    for (const uint32_t id : dynamic_cast<const CListItemsByIds&>(call.message).item_ids()) {
        if (const auto item = GameFixture::FindItem(id)) *reply->add_items() = *item;
    }
    return Ok(reply);
}

HandlerOutcome BagService::GetBag(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SGetBag>();
    *reply->mutable_bag() = _BagOf(PlayerOf(call));
    reply->mutable_bag()->set_extra_status(_extraStatus);
    reply->set_isfirst(_isFirst);
    *reply->mutable_extra_reward() = _extraReward;
    return Ok(reply);
}

HandlerOutcome BagService::ListBagItems(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CListBagItems&>(call.message);
    std::lock_guard lock(_mutex);
    const Bag bag = _BagOf(PlayerOf(call));
    auto reply = std::make_shared<SListBagItems>();
    for (const Item& item : GameFixture::Items()) {
        const auto owned = bag.items().find(std::to_string(item.item_id()));
        if (owned == bag.items().end() || owned->second == 0) continue;
        if (request.item_type() == 0 || item.item_type() == request.item_type()) *reply->add_items() = item;
    }
    return Ok(reply);
}

HandlerOutcome BagService::BuyItem(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CBuyItem&>(call.message);
    const auto item = GameFixture::FindItem(request.item_id());
    if (!item) return Refused("no such item");
    std::lock_guard lock(_mutex);
    Bag bag = _BagOf(PlayerOf(call));
    auto reply = std::make_shared<SBuyItem>();
    const uint32_t currency = static_cast<uint32_t>(std::stoul(item->item_price_type()));
    if (Balance(bag, currency) < item->item_price()) {
        reply->set_result(false);
        return Ok(reply);
    }
    Add(bag, currency, -static_cast<int64_t>(item->item_price()));
    Add(bag, item->item_id(), GameFixture::kUnitsPerPurchase);
    _documents.Put(PlayerOf(call), kBag, bag);
    reply->set_result(true);
    *reply->mutable_bag() = bag;
    return Ok(reply);
}

HandlerOutcome BagService::BuyItemAd(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CBuyItemAd&>(call.message);
    google::protobuf::RepeatedPtrField<Reward> rewards;
    *rewards.Add() = MakeReward(ITEM, request.item_id(), 1);
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SBuyItemAd>();
    *reply->mutable_bag() = _Grant(PlayerOf(call), rewards);
    return Ok(reply);
}

// The reward of an ad event as the client configuration's "ad/config" sets it; 10 gems for any other
// event, or when the configuration has none.
Reward BagService::_EventRewardOf(RewardEventType eventType) {
    const char* member = eventType == ROOM_AD     ? "VAdsRoomRewards"
                         : eventType == SHOP_AD   ? "VAdsShopRewards"
                         : eventType == RATING_AD ? "VAdsRatingRewards"
                                                  : nullptr;
    const Reward fallback = MakeReward(CUR, 1003, 10);
    if (!member) return fallback;
    const std::optional<std::string> text = _state.ClientConfig(LocalServerState::kAdConfigRoute);
    const std::optional<engine::json::Json> config = text ? engine::json::TryParse(*text) : std::nullopt;
    if (!config || !config->is_object() || !config->contains("ad/config")) return fallback;
    const engine::json::Json& ads = config->at("ad/config");
    if (!ads.is_object() || !ads.contains(member) || !ads.at(member).is_string()) return fallback;
    const AwardItem award = StringUtils::StringToAward(ads.at(member).get<std::string>());
    if (award.id <= 0 || award.count == 0) return fallback;
    return MakeReward(award.type, static_cast<uint32_t>(award.id), award.count);
}

HandlerOutcome BagService::EventReward(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CEventReward&>(call.message);
    auto reply = std::make_shared<SEventReward>();
    *reply->add_rewards() = _EventRewardOf(request.event_type());
    std::lock_guard lock(_mutex);
    if (request.event_type() == LIKE_FB) {
        if (_documents.Get<SEventReward>(PlayerOf(call), kLikeReward)) return Refused("the like reward is paid");
        _documents.Put(PlayerOf(call), kLikeReward, *reply);
    }
    *reply->mutable_bag() = _Grant(PlayerOf(call), reply->rewards());
    return Ok(reply);
}

HandlerOutcome BagService::GetDailyBonus(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SGetDailyBonus>();
    *reply->mutable_bonus_infos() = _DailyOf(PlayerOf(call));
    return Ok(reply);
}

HandlerOutcome BagService::DailyReward(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    DailyBonusInfo daily = _DailyOf(PlayerOf(call));
    if (daily.is_claimed()) return Refused("claimed today");
    daily.set_is_claimed(true);
    _documents.Put(PlayerOf(call), kDaily, daily);
    auto reply = std::make_shared<SDailyReward>();
    *reply->mutable_rewards() = daily.bonus_items(static_cast<int>(daily.current_day_id()) - 1).rewards();
    *reply->mutable_bag() = _Grant(PlayerOf(call), reply->rewards());
    return Ok(reply);
}

HandlerOutcome BagService::DailyAdReward(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    const DailyBonusInfo daily = _DailyOf(PlayerOf(call));
    const int day = static_cast<int>(daily.current_day_id()) - 1;
    auto reply = std::make_shared<SDailyAdReward>();
    *reply->mutable_rewards() = daily.bonus_items(day).rewards();
    *reply->mutable_ad_rewards() = daily.bonus_ad_items(day).rewards();
    _Grant(PlayerOf(call), reply->rewards());
    *reply->mutable_bag() = _Grant(PlayerOf(call), reply->ad_rewards());
    return Ok(reply);
}

HandlerOutcome BagService::ExtraReward(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SExtraReward>();
    *reply->add_rewards() = _extraReward;
    _extraStatus = 0;
    *reply->mutable_bag() = _Grant(PlayerOf(call), reply->rewards());
    return Ok(reply);
}

HandlerOutcome BagService::LevelUpReward(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CLevelUpReward&>(call.message);
    auto reply = std::make_shared<SLevelUpReward>();
    for (const Reward& reward : GameFixture::LevelRewards(request.level())) *reply->add_rewards() = reward;
    std::lock_guard lock(_mutex);
    *reply->mutable_bag() = _Grant(PlayerOf(call), reply->rewards());
    return Ok(reply);
}

HandlerOutcome BagService::ExchangeProduct(const HandlerCall& call) {
    const auto pack =
        GameFixture::FindGemPack(dynamic_cast<const CExchangeProduct&>(call.message).product_id());
    if (!pack) return Refused("no such product");
    std::lock_guard lock(_mutex);
    Bag bag = _BagOf(PlayerOf(call));
    if (bag.gem() < pack->price) return Refused("not enough gems");
    Add(bag, 1003, -static_cast<int64_t>(pack->price));
    Add(bag, pack->curId, pack->amount);
    _documents.Put(PlayerOf(call), kBag, bag);
    auto reply = std::make_shared<SExchangeProduct>();
    *reply->mutable_bag() = bag;
    return Ok(reply);
}

HandlerOutcome BagService::CurExchange(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CCurExchange&>(call.message);
    const uint32_t rate = request.get_cur_id() == 1001 ? GameFixture::kEnergyValue : GameFixture::kCashValue;
    if (request.use_cur_id() != 1003 || (request.get_cur_id() != 1001 && request.get_cur_id() != 1002))
        return Refused("only gems buy cash or energy");
    std::lock_guard lock(_mutex);
    Bag bag = _BagOf(PlayerOf(call));
    if (bag.gem() < request.use_amount()) return Refused("not enough gems");
    Add(bag, 1003, -static_cast<int64_t>(request.use_amount()));
    Add(bag, request.get_cur_id(), request.use_amount() / rate);
    _documents.Put(PlayerOf(call), kBag, bag);
    auto reply = std::make_shared<SCurExchange>();
    *reply->mutable_bag() = bag;
    return Ok(reply);
}

}  // namespace localserver
