/*
 * Registers the home game's requests in the endpoint table, giving each request message name a
 * path and a logical method. The rows are plain data walked by one loop, so an endpoint with
 * default settings needs only a new row.
 */
#include "net/api/HomeAPIConfig.h"

void HomeAPIConfig::Load(EntryMap& entries) const {
    // Every home-game row keeps the defaults: 10 s, no compression, login needed.
    static constexpr struct {
        // The request's message name, beginning with C; the reply has the same name beginning with
        // S, so CGetBag is answered by SGetBag. No name occurs twice here; keep it so, since an
        // entry is added under its name.
        const char* type;
        // Paths may repeat: /api/home/guide and /api/home/vote/vote_record each have a GET and a
        // POST row, so a path alone does not identify a request.
        const char* uri;
        // The logical method, which APIManager sends in the x-method header; the HTTP request
        // itself is a POST even for a GET row.
        const char* method;
    } kRows[] = {
        {"CGetDailyBonus", "/api/home/daily", "GET"},
        {"CDailyReward", "/api/home/daily/claim", "POST"},
        {"CSetNewPlayerData", "/api/home/guide", "POST"},
        {"CGetNewPlayerData", "/api/home/guide", "GET"},
        {"CCommitNewPlayerRoom", "/api/home/guide/commit", "POST"},
        {"CClaimIapProduct", "/api/home/shop/iap", "POST"},
        {"CExchangeProduct", "/api/home/shop/exchange", "POST"},
        {"CItemExchange", "/api/home/item/exchange", "POST"},
        {"CCurExchange", "/api/home/bag/cur_exchange", "POST"},
        {"CLevelUpReward", "/api/home/bag/level_rewards", "POST"},
        {"CListCommittedFinishedRecord", "/api/home/room/player_committed_finished_list", "GET"},
        {"CEmailReward", "/api/home/bag/email_rewards", "POST"},
        {"CEventReward", "/api/home/bag/event_rewards", "POST"},
        {"CListRoom", "/api/home/room/list", "GET"},
        {"CListCommittedRoom", "/api/home/room/committed_list", "GET"},
        {"CListFinishRoom", "/api/home/room/finished_list", "GET"},
        {"CRoomNode", "/api/home/room/nodes", "GET"},
        {"CSaveRoom", "/api/home/room/save", "POST"},
        {"CListItemsByIds", "/api/home/item/list_by_ids", "GET"},
        {"CGetRoomRecord", "/api/home/room/record", "GET"},
        {"CGetRoomDetail", "/api/home/room/detail", "GET"},
        {"CGetRenderImage", "/api/home/room/render_image", "GET"},
        {"CGetVoteRoom", "/api/home/vote/room", "GET"},
        {"CGetVoteRecord", "/api/home/vote/records", "GET"},
        {"CVote", "/api/home/vote", "POST"},
        {"CDebug", "/api/home/debug", "POST"},
        {"CSaveVoteCount", "/api/home/vote/vote_record", "POST"},
        {"CGetVoteCount", "/api/home/vote/vote_record", "GET"},
        {"CGetTopRecord", "/api/home/room/top_records", "GET"},
        {"CListFinishedRecord", "/api/home/room/player_finished_record_list", "GET"},
        {"CEditPlayerName", "/api/home/bag/player_name", "POST"},
        {"CGetFinishedRecord", "/api/home/room/player_finished_record", "GET"},
        {"CListItems", "/api/home/item/list", "GET"},
        {"CGetBag", "/api/home/bag", "GET"},
        {"CBuyItem", "/api/home/item/buy", "POST"},
        {"CUseItem", "/api/home/item/use", "POST"},
        {"CListBagItems", "/api/home/bag/list", "GET"},
        {"CCommitRoom", "/api/home/room/commit", "POST"},
        {"CListCommittedRecord", "/api/home/room/player_committed_record_list", "GET"},
        {"CExtraReward", "/api/home/bag/extra_rewards", "POST"},
        {"CDailyAdReward", "/api/home/daily/ad_claim", "POST"},
        {"CBuyItemAd", "/api/home/item/ad_claim", "POST"},
        {"CGetNormalBundles", "/api/bundle_activity/normal_bundles", "GET"},
        {"CGuideRatingReward", "/api/home/bag/guide_rating_reward", "POST"},
        {"CGetGuideRoom", "/api/home/guide/room", "GET"},
        {"CGetShopSale", "/api/home/shop/sale_activity", "GET"},
        {"CGetNodeList", "/api/home/room/nodes_list", "GET"},
    };
    // Only path and method are named, so the entry's other fields keep their defaults. An endpoint
    // that needs another time-out, compression or login rule does not fit a row as it stands and
    // needs its own Add call or a new column.
    for (const auto& row : kRows) Add(entries, row.type, {.uri = row.uri, .method = row.method});
}
