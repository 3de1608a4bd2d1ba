#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "BagService.h"
#include "ServerHandler.h"
#include "social/activity.pb.h"

namespace localserver {

// The server's timed activities ("/api/activity/res_activity"): one piggy-bank activity that runs from an
// hour before the request to a week after it and shows for a day more, with three bank levels, unless a
// test scripts another (or none). The bank's value of a player is the bag's piggy_collect entry under the
// activity id: a commit stores the value the client sends (within what the commit can add), and the claim of a product the activity sells
// (its "Shop_id" rows) pays the bank's value in gems once and empties the bank. Thread-safe.
class ActivityService {
public:
    static constexpr const char* kActivityId = "piggy-1";
    static constexpr const char* kActivityType = "OPS_EVENT_TYPE_PIGGY_BANK";
    // Limits 500/1000/2000, fill rates 50 %, purchase limits 300/600/1200, shop rows 7, 8 and 9.
    static constexpr const char* kConfig =
        R"({"piggybank":[{"id":1,"Upper_Limit":[500,1000,2000],"Room_Obtain":[50,50,50],)"
        R"("Purchase_Limit":[300,600,1200],"Shop_id":[7,8,9],"Open_Room":0}]})";

    explicit ActivityService(BagService& bags);

    void AddHandlers(HandlerTable& handlers);

    // The activity list every later request gets; nullopt puts the default back.
    void SetActivities(std::optional<std::vector<ResActivity>> activities);
    // A commit's bank value under its activity id in the bag (nothing for an id of no current activity): the
    // value sent, at most the previous value plus the largest share the design's items (`itemValue`, their
    // catalogue prices summed) can add, and at most the activity's largest bank limit.
    void StoreCommit(Bag& bag, const std::string& activityId, uint32_t piggyCollect, uint64_t itemValue,
                     uint64_t nowMs);
    // When `shopId` is sold by the current activity: its bank's value, the bank emptied in the stored bag.
    std::optional<uint32_t> TakeBank(int64_t playerId, int shopId, uint64_t nowMs);

private:
    HandlerOutcome GetResActivities(const HandlerCall& call);
    std::vector<ResActivity> ActivitiesAt(uint64_t nowMs);
    static std::vector<int> ShopIdsOf(const ResActivity& activity);
    // The largest entry of a member array of the bank's configuration row; 0 when there is none.
    static uint64_t LargestOf(const ResActivity& activity, const char* member);

    BagService& _bags;
    std::mutex _mutex;
    std::optional<std::vector<ResActivity>> _activities;
};

}  // namespace localserver
