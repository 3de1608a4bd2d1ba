/*
 * Holds the table that tells the request pipeline where and how each request type is sent. The
 * first call of APIEntries fills one map from the SDK rows and then the HomeAPIConfig rows, and
 * Find looks names up in it. Both loaders put their rows into the same map, so a name may appear
 * once across the two tables.
 */
#include "net/api/APIConfig.h"

#include <stdexcept>

#include "net/api/HomeAPIConfig.h"

namespace MirelSDK {

namespace {

// Both loaders fill a local map, so a duplicate name that throws halfway leaves no partial table
// behind.
APIConfig::EntryMap BuildTable() {
    APIConfig::EntryMap entries;
    APIConfig().Load(entries);
    HomeAPIConfig().Load(entries);
    return entries;
}

}  // namespace

const APIConfig::EntryMap& APIConfig::APIEntries() {
    // Initialising a function-local static is thread-safe, and if BuildTable throws, the next call
    // tries again. The map is not changed afterwards, so the pointers Find returns stay valid.
    static const EntryMap entries = BuildTable();
    return entries;
}

const APIEntry* APIConfig::Find(const std::string& requestType) {
    const EntryMap& entries = APIEntries();
    const auto found = entries.find(requestType);
    return found == entries.end() ? nullptr : &found->second;
}

// emplace leaves an existing entry as it is and reports false, so a clash throws instead of
// silently keeping one of two endpoints.
void APIConfig::Add(EntryMap& entries, const std::string& requestType, APIEntry entry) {
    if (!entries.emplace(requestType, std::move(entry)).second)
        throw std::logic_error("APIConfig: duplicate endpoint for " + requestType);
}

// Each type name must equal the protobuf descriptor name of the request, because APIManager looks
// the entry up by that name. Fields a row omits keep the APIEntry defaults: CHeartBeat gets 10
// seconds, no gzip and a login check. Rows may share a path and differ by method, as the GET, POST
// and PUT rows of /api/profile do. CLogin needs ignoreAuth, since otherwise it would be refused
// for the very lack of a login.
void APIConfig::Load(EntryMap& entries) const {
    static const struct {
        const char* type;
        APIEntry entry;
    } kRows[] = {
        {"CHeartBeat", {.uri = "/api/heart_beat", .method = "GET"}},
        {"CGetConfig", {.uri = "/client_config", .method = "GET", .scheme = "http", .ignoreAuth = true}},
        {"CSendEvents", {.uri = "/bi", .method = "POST", .gzip = true, .ignoreAuth = true}},
        {"CLogin", {.uri = "/api/account/login", .method = "POST", .timeout = 20, .ignoreAuth = true}},
        {"CBindFacebook", {.uri = "/api/account/facebook", .method = "POST", .timeout = 20}},
        {"CUnbindFacebook", {.uri = "/api/account/facebook/logout", .method = "POST"}},
        {"CBindEmail", {.uri = "/api/account/email", .method = "POST"}},
        {"CUnbindEmail", {.uri = "/api/account/email/logout", .method = "POST"}},
        {"CInviteFinished", {.uri = "/api/account/invite_finished", .method = "POST"}},
        {"CBindFirebase", {.uri = "/api/account/bind_firebase", .method = "POST"}},
        {"CGetPlayerProperties", {.uri = "/api/account/player_properties", .method = "GET"}},
        {"CGetProfile", {.uri = "/api/profile", .method = "GET"}},
        {"CCreateProfile", {.uri = "/api/profile", .method = "POST", .timeout = 20, .gzip = true}},
        {"CUpdateProfile", {.uri = "/api/profile", .method = "PUT", .gzip = true}},
        {"CPreparePayment", {.uri = "/api/payment/prepare", .method = "POST", .timeout = 20}},
        {"CVerifyPayment", {.uri = "/api/payment/verify", .method = "POST", .timeout = 60, .gzip = true}},
        {"CFulfillPayment", {.uri = "/api/payment/fulfill", .method = "POST", .timeout = 20}},
        {"CListUnfulfilledPayments", {.uri = "/api/payment/unfulfilled", .method = "GET", .timeout = 20}},
        {"CCheckSubscription", {.uri = "/api/payment/subscription", .method = "GET", .timeout = 60}},
        {"CSendUserComplainMessage", {.uri = "/api/user_complain", .method = "POST"}},
        {"CListUserComplainMessage", {.uri = "/api/user_complain", .method = "GET"}},
        {"CCheckUserComplainMessage", {.uri = "/api/user_complain/check", .method = "GET"}},
        {"CListMail", {.uri = "/api/mail", .method = "GET"}},
        {"CClaimMail", {.uri = "/api/mail/claim", .method = "POST"}},
        {"CListGifts", {.uri = "/api/gift", .method = "GET"}},
        {"CSendGifts", {.uri = "/api/gift/send", .method = "POST"}},
        {"CClaimGifts", {.uri = "/api/gift/claim", .method = "POST"}},
        {"CAskGifts", {.uri = "/api/gift/ask", .method = "POST"}},
        {"CReplyGifts", {.uri = "/api/gift/reply", .method = "POST"}},
        {"CClaimCoupon", {.uri = "/api/coupon/claim", .method = "POST"}},
        {"CGetAdMediationConfigs", {.uri = "/api/ad_mediation", .method = "GET"}},
        {"CGetActivities", {.uri = "/api/activity", .method = "GET"}},
        {"CGetResActivities", {.uri = "/api/activity/res_activity", .method = "GET"}},
        {"CListAnnouncements", {.uri = "/announcement", .method = "GET", .ignoreAuth = true}},
        {"CListLeaderboard", {.uri = "/api/leaderboard", .method = "GET"}},
        {"CGetLeaderboardMeInfo", {.uri = "/api/leaderboard/me", .method = "GET"}},
        {"CListLeaderboardFriends", {.uri = "/api/leaderboard/friends", .method = "GET"}},
        {"CUpdateLeaderboard", {.uri = "/api/leaderboard", .method = "POST"}},
        {"CUploadFile", {.uri = "/api/helpers/upload_file", .method = "POST", .timeout = 30, .gzip = true}},
        {"CGetBundles", {.uri = "/api/bundle_activity", .method = "GET"}},
        {"CGetResBundles", {.uri = "/api/bundle_activity/res_bundles", .method = "GET"}},
        {"CGetNewResBundles", {.uri = "/api/bundle_activity/new_res_bundles", .method = "GET"}},
        {"CGetShopConfig", {.uri = "/api/shop", .method = "GET"}},
        {"CCheckSubPayments", {.uri = "/api/payment/check_subscription", .method = "GET", .timeout = 60}},
    };
    // The rows are static and constant, so each entry is copied and Load can fill another map
    // later.
    for (const auto& row : kRows) Add(entries, row.type, row.entry);
}

}  // namespace MirelSDK
