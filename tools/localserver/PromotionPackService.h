#pragma once

#include <google/protobuf/repeated_field.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "ServerHandler.h"
#include "home/home_api.pb.h"
#include "home/home_common.pb.h"

namespace localserver {

// The promotion packs ("/api/bundle_activity/normal_bundles"): the time-limited bundles listed to every
// player, and what a pack's shop row is worth when its purchase is credited. The bundles are one pack of
// the time table running a day around the request unless a test scripts them. A shop row is a pack's
// when a row of the level table (as the client's content lists them) or a listed bundle sells it.
// Thread-safe.
class PromotionPackService {
public:
    using Rewards = google::protobuf::RepeatedPtrField<Reward>;

    void AddHandlers(HandlerTable& handlers);

    // The bundles every later request gets; none puts the default back.
    void SetBundles(std::optional<std::vector<SGetNormalBundles::TimeBundle>> bundles);
    // The contents of the pack that the shop row sells; none when the row sells no pack.
    std::optional<Rewards> AwardsOf(int shopId, uint64_t nowMs);

private:
    HandlerOutcome GetNormalBundles(const HandlerCall& call);
    std::vector<SGetNormalBundles::TimeBundle> BundlesAt(uint64_t nowMs);

    std::mutex _mutex;
    std::optional<std::vector<SGetNormalBundles::TimeBundle>> _bundles;
};

}  // namespace localserver
