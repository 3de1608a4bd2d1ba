/*
 * Answers the messages about items, bags, purchases and rewards. Bags and daily bonus state are
 * documents per player; paid marks, advert counts and claimed offers are counters per player.
 * Public methods and handlers take _mutex where they touch this state and then call the
 * underscore-named helpers, which expect it held; _ClaimDaily is the exception and locks for
 * itself. A handler that pays checks its conditions first, records the claim or takes the price,
 * and then stores the bag, all under one lock, so two requests cannot both collect the same
 * reward.
 */
#include "BagService.h"

#include <algorithm>
#include <limits>
#include <string>

#include "GameFixture.h"
#include "framework/utils/StringUtils.h"
#include "platform/json/Json.h"
#include "HandlerReplies.h"
#include "home/home_api.pb.h"
#include "platform/error_code.pb.h"

namespace localserver {

namespace {

// Names of the two documents kept per player; readers and writers must use the same name and
// message type.
constexpr const char* kBag = "bag";
constexpr const char* kDaily = "daily";
// The UTC day (days since 1970-01-01) the stored daily state is for; below 0: the next read's day.
constexpr const char* kDailyDay = "daily_day";
// The like reward paid, once per player.
constexpr const char* kLikeReward = "like_reward";
// The Facebook binding's reward paid, once per player.
constexpr const char* kBindReward = "bind_reward";
// The extra reward offered (the server's own row, player 0) and the offer a player has claimed.
constexpr int64_t kServerRow = 0;
// Both hold an offer number: the first the current offer's, the second the one the player claimed
// last. Equal numbers mean nothing is left to claim.
constexpr const char* kExtraOffer = "extra_offer";
constexpr const char* kExtraClaimed = "extra_claimed";
// The start of the player's advert count and the counts of each kind since.
constexpr const char* kAdvertWindow = "ads_window";
// Dividing a millisecond time by this gives the UTC day number that the daily bonus is compared
// by.
constexpr uint64_t kDayMs = 24ull * 60 * 60 * 1000;
// The client resets its advert counts lazily, more than 20 hours after its last reset.
constexpr uint64_t kAdvertWindowMs = 20ull * 60 * 60 * 1000;
// The kinds share one window, so all of their counts are reset together. A kind missing here would
// keep its old count when a new window starts.
constexpr const char* kAdvertKinds[] = {"VAdsShop", "VAdsRoom", "VAdsRating", "VAdsPurchase"};
constexpr uint32_t kDaysInCycle = 7;

Reward MakeReward(RewardType type, uint32_t id, uint32_t count) {
    Reward reward;
    reward.set_reward_type(type);
    reward.set_reward_id(id);
    reward.set_reward_num(count);
    return reward;
}

// Clamps instead of wrapping round, so a very large grant cannot turn a balance into a small one.
uint32_t Saturated(uint64_t value) {
    return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
}

// The three currencies have fields of their own in the bag; any other id goes into the items map
// under its decimal text. Balance must read by the same split.
void SetBalance(Bag& bag, uint32_t id, uint32_t value) {
    switch (id) {
        case GameFixture::kEnergyId:
            bag.set_energy(value);
            break;
        case GameFixture::kCashId:
            bag.set_cash(value);
            break;
        case GameFixture::kGemId:
            bag.set_gem(value);
            break;
        default:
            (*bag.mutable_items())[std::to_string(id)] = value;
    }
}

// The advert kind of an ad event's reward, as the "ad/config" members name it; none for another event.
const char* AdvertKindOf(RewardEventType eventType) {
    // "VAdsPurchase" has no event here; BuyItemAd counts it directly.
    return eventType == ROOM_AD     ? "VAdsRoom"
           : eventType == SHOP_AD   ? "VAdsShop"
           : eventType == RATING_AD ? "VAdsRating"
                                    : nullptr;
}

// Builds the counter's name, such as "ads:VAdsRoom", for both the reset and the count.
std::string AdvertCount(const std::string& kind) {
    return "ads:" + kind;
}


}  // namespace

bool BagService::IsCurrency(uint32_t id) {
    return id == GameFixture::kEnergyId || id == GameFixture::kCashId || id == GameFixture::kGemId;
}

uint32_t BagService::Balance(const Bag& bag, uint32_t id) {
    switch (id) {
        case GameFixture::kEnergyId:
            return bag.energy();
        case GameFixture::kCashId:
            return bag.cash();
        case GameFixture::kGemId:
            return bag.gem();
        default: {
            // Looked up with find, so asking about an item not owned adds no entry and gives 0.
            const auto owned = bag.items().find(std::to_string(id));
            return owned == bag.items().end() ? 0 : owned->second;
        }
    }
}

// Adds in 64 bits before clamping: 4294967290 plus 10 becomes 4294967295, not 4.
void BagService::Earn(Bag& bag, uint32_t id, uint64_t count) {
    SetBalance(bag, id, Saturated(uint64_t{Balance(bag, id)} + count));
}

// Compares before subtracting, since the unsigned difference would wrap. From a balance of 5,
// spending 5 leaves 0 and spending 6 returns false with the bag unchanged. The caller still has to
// store the bag.
bool BagService::Spend(Bag& bag, uint32_t id, uint64_t count) {
    const uint32_t balance = Balance(bag, id);
    if (count > balance) return false;
    SetBalance(bag, id, static_cast<uint32_t>(balance - count));
    return true;
}

HandlerOutcome BagService::NotEnough(uint32_t id) {
    if (IsCurrency(id)) return RefusedWith(ErrorCode::HOME_BAG_PROPS_NOT_ENOUGH_ERROR, "not enough of a currency");
    return RefusedWith(ErrorCode::HOME_BAG_ITEMS_NOT_ENOUGH_ERROR, "not enough of an item");
}

BagService::BagService(LocalServerState& state, PlayerDocuments& documents, PlayerCounters& counters)
    : _state(state), _documents(documents), _counters(counters) {}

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

// Replaces the whole bag, so a caller that wants to change one value must start from BagOf.
void BagService::SetBag(int64_t playerId, const Bag& bag) {
    std::lock_guard lock(_mutex);
    _documents.Put(playerId, kBag, bag);
}

void BagService::SetExtraReward(const Reward& reward, uint32_t extraStatus) {
    std::lock_guard lock(_mutex);
    _extraReward = reward;
    _extraStatus = extraStatus;
    // A new offer number makes the reward claimable again for players who took the previous one,
    // without touching their rows.
    _counters.Set(kServerRow, kExtraOffer, _counters.Get(kServerRow, kExtraOffer) + 1);
}

void BagService::SetIsFirst(bool isFirst) {
    std::lock_guard lock(_mutex);
    _isFirst = isFirst;
}

void BagService::SetDaily(int64_t playerId, const DailyBonusInfo& daily) {
    std::lock_guard lock(_mutex);
    _documents.Put(playerId, kDaily, daily);
    // A day below 0 makes the next read adopt the current day without moving the cycle on, so a
    // scripted state is seen as it was set, even when it is already claimed.
    _counters.Set(playerId, kDailyDay, -1);
}

// Gives the stored state as it is, with no move to a new day; a player without one gets an empty
// message.
DailyBonusInfo BagService::Daily(int64_t playerId) {
    std::lock_guard lock(_mutex);
    return _documents.Get<DailyBonusInfo>(playerId, kDaily).value_or(DailyBonusInfo());
}

void BagService::Grant(int64_t playerId, const google::protobuf::RepeatedPtrField<Reward>& rewards) {
    std::lock_guard lock(_mutex);
    _Grant(playerId, rewards);
}

// The starting bag is handed out but not stored here; it is first saved when something changes it.
Bag BagService::_BagOf(int64_t playerId) {
    return _documents.Get<Bag>(playerId, kBag).value_or(GameFixture::StartBag());
}

// Brings the bonus up to the request's day and stores the result. A claimed day 3 becomes an open
// day 4 on a later date, and day 7 wraps to 7 % 7 + 1 = 1. The cycle moves one step however many
// days have passed.
DailyBonusInfo BagService::_DailyOf(int64_t playerId, uint64_t nowMs) {
    const int64_t today = static_cast<int64_t>(nowMs / kDayMs);
    std::optional<DailyBonusInfo> stored = _documents.Get<DailyBonusInfo>(playerId, kDaily);
    const int64_t day = _counters.Get(playerId, kDailyDay, -1);
    // Already brought up to date for this day, or for a later one if the request's time has gone
    // back.
    if (stored && day >= today) return *stored;
    DailyBonusInfo info = stored ? *stored : DailyBonusInfo();
    if (!stored) {
        info.set_current_day_id(1);
        // The first read builds the whole cycle: day 3, for instance, gives 300 cash, and its
        // advert bonus gives 3 gems.
        for (uint32_t n = 1; n <= kDaysInCycle; ++n) {
            DailyBonusItem& item = *info.add_bonus_items();
            item.set_day_id(n);
            *item.add_rewards() = MakeReward(CUR, GameFixture::kCashId, 100 * n);
            DailyBonusItem& adItem = *info.add_bonus_ad_items();
            adItem.set_day_id(n);
            *adItem.add_rewards() = MakeReward(CUR, GameFixture::kGemId, n);
        }
    } else if (day >= 0 && info.is_claimed()) {
        // A day claimed: the next calendar day is the cycle's next. A day missed keeps its place.
        info.set_current_day_id(info.current_day_id() % kDaysInCycle + 1);
        // Reopened only together with the step to the next day; an unclaimed day is open already.
        info.set_is_claimed(false);
    }
    _documents.Put(playerId, kDaily, info);
    // Recorded even when the cycle did not move, so that further reads on this day return early.
    _counters.Set(playerId, kDailyDay, today);
    return info;
}

// The reward's id alone decides where it is credited; its type is not looked at. Expects _mutex
// held and returns the bag as stored, ready for a reply.
Bag BagService::_Grant(int64_t playerId, const google::protobuf::RepeatedPtrField<Reward>& rewards) {
    Bag bag = _BagOf(playerId);
    for (const Reward& reward : rewards) Earn(bag, reward.reward_id(), reward.reward_num());
    _documents.Put(playerId, kBag, bag);
    return bag;
}

void BagService::OfferByAdvert(uint32_t itemId) {
    std::lock_guard lock(_mutex);
    _advertItems.insert(itemId);
}

std::optional<Item> BagService::CatalogueItem(uint32_t itemId) {
    std::lock_guard lock(_mutex);
    return _CatalogueItem(itemId);
}

// Sets the advert mark on a copy, so the fixture's catalogue keeps its own value. An id outside
// the catalogue gives nullopt, even if it was offered by advert.
std::optional<Item> BagService::_CatalogueItem(uint32_t itemId) const {
    std::optional<Item> item = GameFixture::FindItem(itemId);
    if (item && _advertItems.contains(itemId)) item->set_item_ads(1);
    return item;
}

HandlerOutcome BagService::ListItems(const HandlerCall& call) {
    const uint32_t itemType = dynamic_cast<const CListItems&>(call.message).item_type();
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SListItems>();
    for (const Item& item : GameFixture::Items()) {
        // Type 0 asks for all types. The lookup can be dereferenced because its id comes from the
        // catalogue being walked.
        if (itemType == 0 || item.item_type() == itemType) *reply->add_items() = *_CatalogueItem(item.item_id());
    }
    return Ok(reply);
}

HandlerOutcome BagService::ListItemsByIds(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SListItemsByIds>();
    for (const uint32_t id : dynamic_cast<const CListItemsByIds&>(call.message).item_ids()) {
        // Unknown ids are left out without an error, so the reply may be shorter than the request;
        // the others keep the order asked for.
        if (const auto item = _CatalogueItem(id)) *reply->add_items() = *item;
    }
    return Ok(reply);
}

// With offer 2 current, a player whose last claim was 1 gets the scripted status and one whose
// last claim was 2 gets 0. Before the first offer both counters are unset and equal, which also
// gives 0.
uint32_t BagService::_ExtraStatusOf(int64_t playerId) {
    const int64_t offer = _counters.Get(kServerRow, kExtraOffer);
    return _counters.Get(playerId, kExtraClaimed) == offer ? 0 : _extraStatus;
}

HandlerOutcome BagService::GetBag(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SGetBag>();
    *reply->mutable_bag() = _BagOf(PlayerOf(call));
    // Set on the reply's copy alone: the status is worked out per request and is not saved in the
    // bag.
    reply->mutable_bag()->set_extra_status(_ExtraStatusOf(PlayerOf(call)));
    reply->set_isfirst(_isFirst);
    *reply->mutable_extra_reward() = _extraReward;
    return Ok(reply);
}

HandlerOutcome BagService::ListBagItems(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CListBagItems&>(call.message);
    std::lock_guard lock(_mutex);
    const Bag bag = _BagOf(PlayerOf(call));
    auto reply = std::make_shared<SListBagItems>();
    // Walks the catalogue rather than the bag, so an owned id the catalogue does not know is not
    // listed. The reply carries catalogue entries, not the amounts owned.
    for (const Item& item : GameFixture::Items()) {
        if (Balance(bag, item.item_id()) == 0) continue;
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
    // The price type is the currency's id as decimal text; std::stoul throws if it does not start
    // with a number.
    const uint32_t currency = static_cast<uint32_t>(std::stoul(item->item_price_type()));
    // The client shows its not-enough box for this answer only.
    if (!Spend(bag, currency, item->item_price())) {
        // A successful answer with a false result and no bag. Nothing is stored, as Spend left the
        // bag alone.
        reply->set_result(false);
        return Ok(reply);
    }
    Earn(bag, item->item_id(), GameFixture::kUnitsPerPurchase);
    // One write stores the payment and the goods together.
    _documents.Put(PlayerOf(call), kBag, bag);
    reply->set_result(true);
    *reply->mutable_bag() = bag;
    return Ok(reply);
}

HandlerOutcome BagService::BuyItemAd(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CBuyItemAd&>(call.message);
    // Checked before the advert is counted, so an unknown id does not use up one of the player's
    // adverts.
    if (!GameFixture::FindItem(request.item_id())) return Refused("not a catalogue item");
    google::protobuf::RepeatedPtrField<Reward> rewards;
    *rewards.Add() = MakeReward(ITEM, request.item_id(), 1);
    std::lock_guard lock(_mutex);
    // Counting has to succeed before the grant; a refused advert leaves the bag unchanged.
    if (!_CountAdvert(PlayerOf(call), "VAdsPurchase", call.nowMs)) return Refused("the day's adverts are watched");
    auto reply = std::make_shared<SBuyItemAd>();
    *reply->mutable_bag() = _Grant(PlayerOf(call), rewards);
    return Ok(reply);
}

// Reads the configuration text anew on each call, so a changed one applies from the next request.
// Missing text, bad JSON or a member that is not an object all give nullopt.
std::optional<engine::json::Json> BagService::_AdConfig() {
    const std::optional<std::string> text = _state.ClientConfig(LocalServerState::kAdConfigRoute);
    const std::optional<engine::json::Json> config = text ? engine::json::TryParse(*text) : std::nullopt;
    if (!config || !config->is_object() || !config->contains("ad/config")) return std::nullopt;
    const engine::json::Json& ads = config->at("ad/config");
    if (!ads.is_object()) return std::nullopt;
    return ads;
}

// The reward of an ad event as the client configuration's "ad/config" sets it; 10 gems for any other
// event, or when the configuration has none.
Reward BagService::_EventRewardOf(RewardEventType eventType) {
    const char* kind = AdvertKindOf(eventType);
    const Reward fallback = MakeReward(CUR, GameFixture::kGemId, 10);
    const std::optional<engine::json::Json> ads = kind ? _AdConfig() : std::nullopt;
    // The member is the kind plus "Rewards", so a shop advert reads "VAdsShopRewards".
    const std::string member = kind ? std::string(kind) + "Rewards" : std::string();
    if (!ads || !ads->contains(member) || !ads->at(member).is_string()) return fallback;
    const AwardItem award = StringUtils::StringToAward(ads->at(member).get<std::string>());
    // An award without a positive id or with a zero count pays the fallback instead.
    if (award.id <= 0 || award.count == 0) return fallback;
    return MakeReward(award.type, static_cast<uint32_t>(award.id), award.count);
}

// Returns whether one more advert is allowed and, if so, counts it. Without an integer "Max"
// member for the kind, adverts are unlimited and not counted.
bool BagService::_CountAdvert(int64_t playerId, const std::string& kind, uint64_t nowMs) {
    const std::optional<engine::json::Json> ads = _AdConfig();
    const std::string capMember = kind + "Max";
    if (!ads || !ads->contains(capMember) || !ads->at(capMember).is_number_integer()) return true;
    const int64_t windowStart = _counters.Get(playerId, kAdvertWindow, -1);
    const int64_t now = static_cast<int64_t>(nowMs);
    // A window opens with the first counted advert and restarts after more than 20 hours; at
    // exactly 20 hours the old one still holds. It also restarts when the time has gone back
    // before its start, which would otherwise hold the old counts for longer.
    if (windowStart < 0 || now - windowStart > static_cast<int64_t>(kAdvertWindowMs) || now < windowStart) {
        _counters.Set(playerId, kAdvertWindow, now);
        for (const char* each : kAdvertKinds) _counters.Set(playerId, AdvertCount(each), 0);
    }
    const int64_t watched = _counters.Get(playerId, AdvertCount(kind));
    // With a cap of 3, counts 0, 1 and 2 pass and 3 is refused, without raising the count.
    if (watched >= ads->at(capMember).get<int64_t>()) return false;
    _counters.Set(playerId, AdvertCount(kind), watched + 1);
    return true;
}

// Returns a refusal, or nullopt when the event may go on to be paid. Events other than the like
// and the binding have no mark and pass straight through.
std::optional<HandlerOutcome> BagService::_MarkOnceEvent(int64_t playerId, RewardEventType eventType) {
    if (eventType == BIND_FB && !_state.FacebookOf(playerId))
        return RefusedWith(ErrorCode::HOME_NO_BIND_FB_ERROR, "the player is not bound to Facebook");
    const char* paid = eventType == LIKE_FB ? kLikeReward : eventType == BIND_FB ? kBindReward : nullptr;
    if (!paid) return std::nullopt;
    if (_counters.Get(playerId, paid)) return Refused("the reward is paid");
    // The mark belongs to the player and outlasts the binding, so unbinding and binding again does
    // not pay twice.
    _counters.Set(playerId, paid, 1);
    return std::nullopt;
}

HandlerOutcome BagService::EventReward(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CEventReward&>(call.message);
    std::lock_guard lock(_mutex);
    // Must run under the same lock as the grant below: it marks the reward as paid, and the
    // payment has to follow.
    if (auto refused = _MarkOnceEvent(PlayerOf(call), request.event_type())) return *refused;
    const char* advert = AdvertKindOf(request.event_type());
    if (advert && !_CountAdvert(PlayerOf(call), advert, call.nowMs)) return Refused("the day's adverts are watched");
    auto reply = std::make_shared<SEventReward>();
    *reply->add_rewards() = _EventRewardOf(request.event_type());
    *reply->mutable_bag() = _Grant(PlayerOf(call), reply->rewards());
    return Ok(reply);
}

HandlerOutcome BagService::GetDailyBonus(const HandlerCall& call) {
    // Needed although this is a read, since _DailyOf may store a new day.
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SGetDailyBonus>();
    *reply->mutable_bonus_infos() = _DailyOf(PlayerOf(call), call.nowMs);
    return Ok(reply);
}

// The plain and the advert claim share one claimed flag, so either of them uses up the day. The
// advert claim pays the ordinary rewards as well as its own.
HandlerOutcome BagService::_ClaimDaily(const HandlerCall& call, bool advert) {
    std::lock_guard lock(_mutex);
    DailyBonusInfo daily = _DailyOf(PlayerOf(call), call.nowMs);
    // Day ids count from 1 and the lists from 0. An id of 0 becomes -1 and is refused below.
    const int day = static_cast<int>(daily.current_day_id()) - 1;
    if (daily.is_claimed()) return Refused("claimed today");
    if (day < 0 || day >= daily.bonus_items_size() || (advert && day >= daily.bonus_ad_items_size()))
        return Refused("no bonus for today");
    daily.set_is_claimed(true);
    // Stored before the grant, so a repeated request finds the day claimed.
    _documents.Put(PlayerOf(call), kDaily, daily);
    // A copy, because the advert claim appends to it.
    google::protobuf::RepeatedPtrField<Reward> rewards = daily.bonus_items(day).rewards();
    if (!advert) {
        auto reply = std::make_shared<SDailyReward>();
        *reply->mutable_rewards() = rewards;
        *reply->mutable_bag() = _Grant(PlayerOf(call), rewards);
        return Ok(reply);
    }
    auto reply = std::make_shared<SDailyAdReward>();
    *reply->mutable_rewards() = rewards;
    *reply->mutable_ad_rewards() = daily.bonus_ad_items(day).rewards();
    // Merged for the grant only; the reply keeps the two lists apart. On day 3 of the default
    // cycle the bag gains 300 cash and 3 gems.
    rewards.MergeFrom(reply->ad_rewards());
    *reply->mutable_bag() = _Grant(PlayerOf(call), rewards);
    return Ok(reply);
}

HandlerOutcome BagService::DailyReward(const HandlerCall& call) {
    return _ClaimDaily(call, false);
}

HandlerOutcome BagService::DailyAdReward(const HandlerCall& call) {
    return _ClaimDaily(call, true);
}

HandlerOutcome BagService::ExtraReward(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    // Only status 1 can be claimed; a scripted status of another value is shown by GetBag but
    // refused here.
    if (_ExtraStatusOf(PlayerOf(call)) != 1)
        return RefusedWith(ErrorCode::HOME_CANT_EXTRA_ERROR, "no extra reward for the player");
    // Notes which offer was taken rather than a plain yes, so the next offer opens by itself.
    _counters.Set(PlayerOf(call), kExtraClaimed, _counters.Get(kServerRow, kExtraOffer));
    auto reply = std::make_shared<SExtraReward>();
    *reply->add_rewards() = _extraReward;
    *reply->mutable_bag() = _Grant(PlayerOf(call), reply->rewards());
    reply->mutable_bag()->set_extra_status(0);
    return Ok(reply);
}

HandlerOutcome BagService::LevelUpReward(const HandlerCall& call) {
    const uint32_t level = dynamic_cast<const CLevelUpReward&>(call.message).level();
    const std::optional<uint32_t> needed = GameFixture::LevelExp(level);
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SLevelUpReward>();
    *reply->mutable_bag() = _BagOf(PlayerOf(call));
    // An unknown level and too little experience get the same refusal. Experience is compared, not
    // spent, so one total can open several levels.
    if (!needed || reply->bag().exp() < *needed)
        return RefusedWith(ErrorCode::HOME_EXP_NOT_ENOUGH_ERROR, "the level is not reached");
    // One counter per level, such as "level_paid:5", so levels can be claimed in any order and
    // each pays once.
    const std::string paid = "level_paid:" + std::to_string(level);
    if (_counters.Get(PlayerOf(call), paid)) return Ok(reply);  // paid before: the bag, nothing more
    _counters.Set(PlayerOf(call), paid, 1);
    for (const Reward& reward : GameFixture::LevelRewards(level)) *reply->add_rewards() = reward;
    *reply->mutable_bag() = _Grant(PlayerOf(call), reply->rewards());
    return Ok(reply);
}

HandlerOutcome BagService::ExchangeProduct(const HandlerCall& call) {
    const auto pack =
        GameFixture::FindGemPack(dynamic_cast<const CExchangeProduct&>(call.message).product_id());
    if (!pack) return Refused("no such product");
    std::lock_guard lock(_mutex);
    Bag bag = _BagOf(PlayerOf(call));
    // A refusal here drops the local bag, so the stored one stays as it was.
    if (!Spend(bag, GameFixture::kGemId, pack->price)) return Refused("not enough gems");
    Earn(bag, pack->curId, pack->amount);
    _documents.Put(PlayerOf(call), kBag, bag);
    auto reply = std::make_shared<SExchangeProduct>();
    *reply->mutable_bag() = bag;
    return Ok(reply);
}

HandlerOutcome BagService::CurExchange(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CCurExchange&>(call.message);
    // Any currency but energy gets the cash rate at this point; the check that follows refuses the
    // ones that are not for sale before the rate is used.
    const uint32_t rate =
        request.get_cur_id() == GameFixture::kEnergyId ? GameFixture::kEnergyValue : GameFixture::kCashValue;
    if (request.use_cur_id() != GameFixture::kGemId ||
        (request.get_cur_id() != GameFixture::kEnergyId && request.get_cur_id() != GameFixture::kCashId))
        return Refused("only gems buy cash or energy");
    std::lock_guard lock(_mutex);
    Bag bag = _BagOf(PlayerOf(call));
    if (!Spend(bag, GameFixture::kGemId, request.use_amount())) return Refused("not enough gems");
    // Whole division: at a rate of 5, 12 gems buy 2 units, and Spend has taken all 12.
    Earn(bag, request.get_cur_id(), request.use_amount() / rate);
    _documents.Put(PlayerOf(call), kBag, bag);
    auto reply = std::make_shared<SCurExchange>();
    *reply->mutable_bag() = bag;
    return Ok(reply);
}

}  // namespace localserver
