/*
 * Serves the list of timed activities and keeps the piggy bank's value in the player's bag. Each
 * operation starts from ActivitiesAt, which copies the scripted list or builds the default under
 * _mutex, so the rest runs on its own copy. StoreCommit changes the bag its caller passes in and
 * leaves storing it to the caller, whereas TakeBank loads and stores the bag through BagService.
 * Limits, rates and shop ids are read from the activity's JSON config text on each call.
 */
#include "ActivityService.h"

#include <algorithm>

#include "HandlerReplies.h"
#include "platform/json/Json.h"

namespace localserver {

namespace {

constexpr uint64_t kHourMs = 60 * 60 * 1000;
constexpr uint64_t kDayMs = 24 * kHourMs;

}  // namespace

ActivityService::ActivityService(BagService& bags) : _bags(bags) {}

void ActivityService::AddHandlers(HandlerTable& handlers) {
    AddHandler(handlers, "CGetResActivities", this, &ActivityService::GetResActivities);
}

// An empty list and nullopt differ: the empty list means no activities, nullopt means the default
// one.
void ActivityService::SetActivities(std::optional<std::vector<ResActivity>> activities) {
    std::lock_guard lock(_mutex);
    _activities = std::move(activities);
}

std::vector<ResActivity> ActivityService::ActivitiesAt(uint64_t nowMs) {
    std::lock_guard lock(_mutex);
    if (_activities) return *_activities;
    // The default's times follow the request, so it is running whenever it is asked for. For a
    // request at hour 10 it starts at hour 9, ends at hour 178 and stops paying at hour 202.
    ResActivity activity;
    activity.set_activity_id(kActivityId);
    activity.set_activity_type(kActivityType);
    activity.set_start_time(nowMs - kHourMs);
    activity.set_end_time(nowMs + 7 * kDayMs);
    activity.set_reward_end_time(nowMs + 8 * kDayMs);
    activity.set_config(kConfig);
    return {activity};
}

HandlerOutcome ActivityService::GetResActivities(const HandlerCall& call) {
    auto reply = std::make_shared<SGetResActivities>();
    for (const ResActivity& activity : ActivitiesAt(call.nowMs)) *reply->add_activities() = activity;
    return Ok(reply);
}

void ActivityService::StoreCommit(Bag& bag, const std::string& activityId, uint32_t piggyCollect,
                                  uint64_t itemValue, uint64_t nowMs) {
    const std::vector<ResActivity> activities = ActivitiesAt(nowMs);
    const auto activity = std::ranges::find_if(
        activities, [&](const ResActivity& each) { return each.activity_id() == activityId; });
    // Leaving before the map is touched keeps unknown ids from gaining an entry in the bag.
    if (activityId.empty() || activity == activities.end()) return;
    // The client's share: the fill rate (hundredths) of the bank's level times the items' value, 16 bits.
    const uint64_t share = std::min<uint64_t>((LargestOf(*activity, "Room_Obtain") * itemValue + 99) / 100, 65535);
    // A missing entry is created as 0. With the default config, items worth 301 give a share of
    // (50 * 301 + 99) / 100 = 151; a bank of 100 and a sent value of 400 then store min(400, 251,
    // 2000) = 251.
    uint32_t& bank = (*bag.mutable_piggy_collect())[activityId];
    bank = static_cast<uint32_t>(
        std::min({uint64_t{piggyCollect}, uint64_t{bank} + share, LargestOf(*activity, "Upper_Limit")}));
}

// Reads just the first "piggybank" row, and unparsable or misshapen config gives 0, which as a
// limit holds the bank at 0. Entries that are not unsigned numbers are passed over. "Upper_Limit"
// in the default config gives 2000.
uint64_t ActivityService::LargestOf(const ResActivity& activity, const char* member) {
    const auto config = engine::json::TryParse(activity.config());
    if (!config || !config->is_object() || !config->contains("piggybank")) return 0;
    const auto& rows = (*config)["piggybank"];
    if (!rows.is_array() || rows.empty() || !rows[0].is_object() || !rows[0].contains(member)) return 0;
    uint64_t largest = 0;
    for (const auto& value : rows[0][member]) {
        if (value.is_number_unsigned()) largest = std::max(largest, value.get<uint64_t>());
    }
    return largest;
}

// Follows the same path through the config as LargestOf; a failure on the way gives an empty list,
// so no product matches.
std::vector<int> ActivityService::ShopIdsOf(const ResActivity& activity) {
    const auto config = engine::json::TryParse(activity.config());
    if (!config || !config->is_object() || !config->contains("piggybank")) return {};
    const auto& rows = (*config)["piggybank"];
    if (!rows.is_array() || rows.empty() || !rows[0].is_object() || !rows[0].contains("Shop_id")) return {};
    const auto& ids = rows[0]["Shop_id"];
    std::vector<int> shopIds;
    if (!ids.is_array()) return shopIds;
    for (const auto& id : ids) {
        if (id.is_number_integer()) shopIds.push_back(id.get<int>());
    }
    return shopIds;
}

std::optional<uint32_t> ActivityService::TakeBank(int64_t playerId, int shopId, uint64_t nowMs) {
    const std::vector<ResActivity> activities = ActivitiesAt(nowMs);
    // Just the first activity in the list is consulted. nullopt says the product is not the
    // bank's, while 0 says it is but the bank is empty.
    if (activities.empty() || std::ranges::count(ShopIdsOf(activities.front()), shopId) == 0) return std::nullopt;
    Bag bag = _bags.BagOf(playerId);
    auto& banks = *bag.mutable_piggy_collect();
    const auto found = banks.find(activities.front().activity_id());
    const uint32_t value = found == banks.end() ? 0 : found->second;
    // The entry is zeroed, not erased, so a second claim returns 0.
    if (found != banks.end()) found->second = 0;
    // The bag is a copy, so the emptied bank counts only once it is written back.
    _bags.SetBag(playerId, bag);
    return value;
}

}  // namespace localserver
