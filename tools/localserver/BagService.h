#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>

#include "LocalServerState.h"
#include "PlayerCounters.h"
#include "PlayerDocuments.h"
#include "ServerHandler.h"
#include "home/home_common.pb.h"
#include "platform/json/Json.h"

namespace localserver {

// The players' catalogue, bag, rewards and resources: the item lists, the bag and its extra reward,
// purchases (refused when the balance is short, else the price taken and five units added), the ad
// claims (each within the day's cap of the "ad/config" served, counted since a reset more than 20 hours
// old), the event (an ad event's as the client configuration sets it; the like reward paid once per
// player, the Facebook binding's once per bound player), the daily bonus (one claim a calendar day, by
// the button or by an advert; a new UTC day after a claimed one starts the next day of the cycle, 7 followed
// by 1), the extra reward (once for each player while it is offered), level rewards (once per level
// the experience has reached), store claims, gem packs and currency exchanges. Counts never wrap: a gain
// stops at the largest count, a spend over the balance is refused and changes nothing. Each player's bag
// starts as the fixture's. The public members are thread-safe.
class BagService {
public:
    BagService(LocalServerState& state, PlayerDocuments& documents, PlayerCounters& counters);

    void AddHandlers(HandlerTable& handlers);

    Bag BagOf(int64_t playerId);
    void SetBag(int64_t playerId, const Bag& bag);
    // What the next whole-bag replies carry: the extra reward, the bag's extra status and `isFirst`. A status
    // of 1 offers the reward once to every player.
    void SetExtraReward(const Reward& reward, uint32_t extraStatus);
    void SetIsFirst(bool isFirst);
    // The player's daily bonus state (its days, today, whether today is claimed), for the server's day.
    void SetDaily(int64_t playerId, const DailyBonusInfo& daily);
    // The player's daily bonus state as last stored; empty when none is.
    DailyBonusInfo Daily(int64_t playerId);
    // The catalogue offers the item by advert from now on (its rows carry item_ads 1).
    void OfferByAdvert(uint32_t itemId);
    // The catalogue's row of an item; none for an id not in the catalogue.
    std::optional<Item> CatalogueItem(uint32_t itemId);
    static bool IsCurrency(uint32_t id);
    // The count of a currency (1001, 1002, 1003) or of an item in the bag.
    static uint32_t Balance(const Bag& bag, uint32_t id);
    // Adds `count` of a currency or an item to the bag, stopping at the largest count.
    static void Earn(Bag& bag, uint32_t id, uint64_t count);
    // Takes `count` of a currency or an item away; false, the bag unchanged, when it holds less.
    static bool Spend(Bag& bag, uint32_t id, uint64_t count);
    // The refusal of a spend over the balance: 138 for a currency, 132 for an item.
    static HandlerOutcome NotEnough(uint32_t id);
    // Adds the rewards to the player's bag.
    void Grant(int64_t playerId, const google::protobuf::RepeatedPtrField<Reward>& rewards);

private:
    HandlerOutcome ListItems(const HandlerCall& call);
    HandlerOutcome ListItemsByIds(const HandlerCall& call);
    HandlerOutcome GetBag(const HandlerCall& call);
    HandlerOutcome ListBagItems(const HandlerCall& call);
    HandlerOutcome BuyItem(const HandlerCall& call);
    HandlerOutcome BuyItemAd(const HandlerCall& call);
    HandlerOutcome EventReward(const HandlerCall& call);
    HandlerOutcome GetDailyBonus(const HandlerCall& call);
    HandlerOutcome DailyReward(const HandlerCall& call);
    HandlerOutcome DailyAdReward(const HandlerCall& call);
    HandlerOutcome ExtraReward(const HandlerCall& call);
    HandlerOutcome LevelUpReward(const HandlerCall& call);
    HandlerOutcome ExchangeProduct(const HandlerCall& call);
    HandlerOutcome CurExchange(const HandlerCall& call);

    // The "ad/config" member of the ad policy's client configuration; none when it is missing.
    std::optional<engine::json::Json> _AdConfig();
    Reward _EventRewardOf(RewardEventType eventType);
    // Counts one advert reward of the kind ("VAdsShop", ...) against the day's cap "<kind>Max"; false when
    // the cap is reached.
    bool _CountAdvert(int64_t playerId, const std::string& kind, uint64_t nowMs);
    // Marks a once-per-player event reward (like, binding) paid; the refusal when it is paid or not due.
    std::optional<HandlerOutcome> _MarkOnceEvent(int64_t playerId, RewardEventType eventType);
    uint32_t _ExtraStatusOf(int64_t playerId);
    Bag _BagOf(int64_t playerId);
    std::optional<Item> _CatalogueItem(uint32_t itemId) const;
    // The player's daily bonus on the UTC day of `nowMs`, moved on to that day and stored when the day is new.
    DailyBonusInfo _DailyOf(int64_t playerId, uint64_t nowMs);
    // Today's claim: the day's rewards (and the advert's too when `advert`), today marked claimed.
    HandlerOutcome _ClaimDaily(const HandlerCall& call, bool advert);
    // Adds the rewards to the player's bag, stores it and gives it.
    Bag _Grant(int64_t playerId, const google::protobuf::RepeatedPtrField<Reward>& rewards);

    LocalServerState& _state;
    PlayerDocuments& _documents;
    PlayerCounters& _counters;
    std::mutex _mutex;
    Reward _extraReward;
    uint32_t _extraStatus = 0;
    bool _isFirst = false;
    std::set<uint32_t> _advertItems;
};

}  // namespace localserver
