/*
 * Guards the endpoint table that maps a request's type name to its path, method, scheme, time-out
 * and flags. One test walks the whole table for rules that hold in each row, others pin chosen
 * rows and the short lists of compressing and no-login endpoints. Since the lists and the row
 * count are exact, adding or changing an endpoint means updating this file too.
 */
#include <gtest/gtest.h>

#include "net/api/APIConfig.h"
#include "protocol/MessageRegistry.h"

using MirelSDK::APIConfig;
using MirelSDK::APIEntry;

TEST(APIConfigTest, EveryRowNamesARequestWithItsReplyAndAPath) {
    const auto& entries = APIConfig::APIEntries();
    // An exact count, so a row that is lost or added by accident fails even if it is well formed.
    EXPECT_EQ(entries.size(), 91u);
    for (const auto& [type, entry] : entries) {
        // The pipeline finds the message types by name, so the key must match a registered request
        // that also has a registered reply.
        EXPECT_NE(MessageRegistry::FindPrototype(type), nullptr) << type;
        EXPECT_NE(MessageRegistry::FindReplyPrototype(type), nullptr) << type;
        EXPECT_TRUE(entry.uri.starts_with('/')) << type;
        EXPECT_TRUE(entry.method == "GET" || entry.method == "POST" || entry.method == "PUT") << type;
    }
}

TEST(APIConfigTest, RowsThatDifferFromTheDefaults) {
    struct Row {
        const char* type;
        APIEntry expected;
    };
    // Fields not named here take the defaults of APIEntry and are compared as well. The CHeartBeat
    // row, for instance, also states that its scheme, time-out and both flags are the defaults.
    const Row rows[] = {
        {"CHeartBeat", {.uri = "/api/heart_beat", .method = "GET"}},
        {"CGetConfig", {.uri = "/client_config", .method = "GET", .scheme = "http", .ignoreAuth = true}},
        {"CSendEvents", {.uri = "/bi", .method = "POST", .gzip = true, .ignoreAuth = true}},
        {"CLogin", {.uri = "/api/account/login", .method = "POST", .timeout = 20, .ignoreAuth = true}},
        {"CUpdateProfile", {.uri = "/api/profile", .method = "PUT", .gzip = true}},
        {"CCreateProfile", {.uri = "/api/profile", .method = "POST", .timeout = 20, .gzip = true}},
        {"CVerifyPayment", {.uri = "/api/payment/verify", .method = "POST", .timeout = 60, .gzip = true}},
        {"CUploadFile", {.uri = "/api/helpers/upload_file", .method = "POST", .timeout = 30, .gzip = true}},
        {"CListAnnouncements", {.uri = "/announcement", .method = "GET", .ignoreAuth = true}},
        {"CCheckSubPayments", {.uri = "/api/payment/check_subscription", .method = "GET", .timeout = 60}},
        {"CCommitRoom", {.uri = "/api/home/room/commit", .method = "POST"}},
        {"CGetVoteCount", {.uri = "/api/home/vote/vote_record", .method = "GET"}},
    };
    for (const Row& row : rows) {
        const APIEntry* entry = APIConfig::Find(row.type);
        // Stops at a missing row, because the comparisons below read through this pointer.
        ASSERT_NE(entry, nullptr) << row.type;
        EXPECT_EQ(entry->uri, row.expected.uri) << row.type;
        EXPECT_EQ(entry->method, row.expected.method) << row.type;
        EXPECT_EQ(entry->scheme, row.expected.scheme) << row.type;
        EXPECT_EQ(entry->timeout, row.expected.timeout) << row.type;
        EXPECT_EQ(entry->gzip, row.expected.gzip) << row.type;
        EXPECT_EQ(entry->ignoreAuth, row.expected.ignoreAuth) << row.type;
    }
}

TEST(APIConfigTest, OnlyFiveRowsCompressAndOnlyFourNeedNoLogin) {
    std::vector<std::string> gzip;
    std::vector<std::string> noLogin;
    for (const auto& [type, entry] : APIConfig::APIEntries()) {
        if (entry.gzip) gzip.push_back(type);
        if (entry.ignoreAuth) noLogin.push_back(type);
    }
    // Sorting both lists makes the comparison independent of the order in which the table is
    // walked.
    std::ranges::sort(gzip);
    std::ranges::sort(noLogin);
    // Compression needs this flag as well as a body that is long enough, so an endpoint outside
    // the list sends plain bodies of whatever size.
    EXPECT_EQ(gzip, (std::vector<std::string>{"CCreateProfile", "CSendEvents", "CUpdateProfile",
                                              "CUploadFile", "CVerifyPayment"}));
    // These requests go out while logged out; an endpoint added here by mistake would skip the
    // login check.
    EXPECT_EQ(noLogin,
              (std::vector<std::string>{"CGetConfig", "CListAnnouncements", "CLogin", "CSendEvents"}));
}

TEST(APIConfigTest, NamesAreExactAndCaseSensitive) {
    // A near miss gives null instead of a similar row, so a caller has to pass the exact message
    // name.
    EXPECT_EQ(APIConfig::Find("clogin"), nullptr);
    EXPECT_EQ(APIConfig::Find("CLOGIN"), nullptr);
    EXPECT_EQ(APIConfig::Find("Login"), nullptr);
}

TEST(APIConfigTest, ADuplicateRowStopsTheBuild) {
    APIConfig::EntryMap entries;
    // The first load fills an empty map and succeeds. The second meets names that are already
    // there and must throw, not overwrite them.
    APIConfig().Load(entries);
    EXPECT_THROW(APIConfig().Load(entries), std::logic_error);
}
