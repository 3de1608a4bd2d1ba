#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include "LocalServerState.h"
#include "PlayerDocuments.h"
#include "ServerHandler.h"
#include "home/home_common.pb.h"

namespace localserver {

// The players' catalogue, bag, rewards and resources: the item lists, the bag and its extra reward,
// purchases (refused when the balance is short, else the price taken and five units added), the ad
// claims, the event (an ad event's as the client configuration sets it; the like reward paid once per
// player, a second request refused), daily, extra and level rewards, store claims, gem packs and
// currency exchanges. Each player's bag starts as the fixture's. The public members are thread-safe.
class BagService {
public:
    BagService(LocalServerState& state, PlayerDocuments& documents);

    void AddHandlers(HandlerTable& handlers);

    Bag BagOf(int64_t playerId);
    void SetBag(int64_t playerId, const Bag& bag);
    // What the next whole-bag replies carry: the extra reward, the bag's extra status and `isFirst`.
    void SetExtraReward(const Reward& reward, uint32_t extraStatus);
    void SetIsFirst(bool isFirst);
    // The player's daily bonus state (its days, today, whether today is claimed).
    void SetDaily(int64_t playerId, const DailyBonusInfo& daily);
    // Adds `count` of a currency (1001, 1002, 1003) or of an item to the bag; a negative count takes it
    // away.
    static void AddTo(Bag& bag, uint32_t id, int64_t count);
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

    Reward _EventRewardOf(RewardEventType eventType);
    Bag _BagOf(int64_t playerId);
    DailyBonusInfo _DailyOf(int64_t playerId);
    // Adds the rewards to the player's bag, stores it and gives it.
    Bag _Grant(int64_t playerId, const google::protobuf::RepeatedPtrField<Reward>& rewards);

    LocalServerState& _state;
    PlayerDocuments& _documents;
    std::mutex _mutex;
    Reward _extraReward;
    uint32_t _extraStatus = 0;
    bool _isFirst = false;
};

}  // namespace localserver
