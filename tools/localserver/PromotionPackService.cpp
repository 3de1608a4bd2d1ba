/*
 * Lists the time-limited bundles and works out what a shop row's pack contains. The handler and
 * AwardsOf both take their bundles from BundlesAt, so a scripted list changes what is listed and
 * what is credited alike. The mutex guards the scripted list, and callers work on copies after it
 * is released.
 */
#include "PromotionPackService.h"

#include <array>
#include <memory>
#include <string_view>

#include "HandlerReplies.h"
#include "framework/utils/StringUtils.h"
#include "platform/json/Json.h"

namespace localserver {

namespace {

constexpr uint64_t kHourMs = 60 * 60 * 1000;

// The level table's packs, as the client's content lists them.
struct LevelPack {
    int shopId;
    std::string_view items;
};
constexpr std::array<LevelPack, 1> kLevelPacks{{{5, "cur,1003,300;cur,1002,2000"}}};

// The time table's pack the default bundle carries.
constexpr std::string_view kDefaultBundleConfig =
    R"({"id":1,"User_Type":0,"Pack_Name":"PromotPack_Time_1_Name","Pack_Des":"PromotPack_Time_1_Des",)"
    R"("Original_Price":"19.99","Proposed_Price":"9.99","Shop_id":6,"Note":"weekend pack",)"
    R"("Item":"cur,1003,700;item,30001,1","BackGroundPic":"ui_promot_bg_time_1",)"
    R"("BackGroundPicUrl":"activities/promot/time_1.jpg","Is_visible":1})";

PromotionPackService::Rewards RewardsOf(std::string_view items) {
    PromotionPackService::Rewards rewards;
    for (const AwardItem& award : StringUtils::StringToAwards(items)) {
        Reward& reward = *rewards.Add();
        reward.set_reward_type(award.type);
        reward.set_reward_id(static_cast<uint32_t>(award.id));
        reward.set_reward_num(award.count);
    }
    return rewards;
}

}  // namespace

void PromotionPackService::AddHandlers(HandlerTable& handlers) {
    AddHandler(handlers, "CGetNormalBundles", this, &PromotionPackService::GetNormalBundles);
}

void PromotionPackService::SetBundles(std::optional<std::vector<SGetNormalBundles::TimeBundle>> bundles) {
    std::lock_guard lock(_mutex);
    _bundles = std::move(bundles);
}

std::vector<SGetNormalBundles::TimeBundle> PromotionPackService::BundlesAt(uint64_t nowMs) {
    std::lock_guard lock(_mutex);
    // A scripted list that is empty still counts as set, so no bundles are listed; an unset one
    // brings the default.
    if (_bundles) return *_bundles;
    SGetNormalBundles::TimeBundle bundle;
    bundle.set_bundle_id("bundle-1");
    bundle.set_bundle_type("normal");
    // The window moves with the time asked for: it opened 1 hour before and closes 24 hours after,
    // so the default bundle is running at each request.
    bundle.set_start_time(nowMs - kHourMs);
    bundle.set_end_time(nowMs + 24 * kHourMs);
    bundle.set_config(std::string(kDefaultBundleConfig));
    return {bundle};
}

std::optional<PromotionPackService::Rewards> PromotionPackService::AwardsOf(int shopId, uint64_t nowMs) {
    // The level table comes first, so shop row 5 gives its level pack even when a listed bundle
    // names row 5 too.
    for (const LevelPack& pack : kLevelPacks) {
        if (pack.shopId == shopId) return RewardsOf(pack.items);
    }
    for (const SGetNormalBundles::TimeBundle& bundle : BundlesAt(nowMs)) {
        const auto config = engine::json::TryParse(bundle.config());
        // A bundle whose config is not a JSON object is passed over, and the search goes on with
        // the next one.
        if (!config || !config->is_object()) continue;
        const auto shop = config->find("Shop_id");
        // The type is tested before the value is read, so a Shop_id written as text does not
        // match.
        if (shop == config->end() || !shop->is_number_integer() || shop->get<int>() != shopId) continue;
        const auto items = config->find("Item");
        // A matching bundle without an Item text does not end the search; a later bundle may sell
        // the same row.
        if (items != config->end() && items->is_string()) return RewardsOf(items->get<std::string>());
    }
    return std::nullopt;
}

HandlerOutcome PromotionPackService::GetNormalBundles(const HandlerCall& call) {
    auto reply = std::make_shared<SGetNormalBundles>();
    for (const SGetNormalBundles::TimeBundle& bundle : BundlesAt(call.nowMs)) *reply->add_bundle_activities() = bundle;
    return Ok(reply);
}

}  // namespace localserver
