/*
 * Checks the Request and Response envelopes, which each carry one payload out of a oneof. Golden
 * cases fix the bytes of small messages; parse and merge tests then show which payload remains
 * when cases compete or repeat; the last two tests compare the descriptors with tables of fields
 * and imports. Messages are built locally in each test or by the Make and Empty builders, so the
 * tests are independent of one another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers_WireTesting.h"
#include "platform/root.pb.h"
#include "protocol/MessageEquality.h"

namespace {

TEST(Envelope, GoldenBytes) {
    // Each row holds a builder, not a message; ExpectGolden runs it, compares the bytes, then
    // parses them into a fresh message and writes that again. Keys from field 16 on take two
    // bytes: c_list_mail is 32 * 8 + 2 = 258, written 82 02, and c_get_activities is 68 * 8 + 2 =
    // 546, written a2 04.
    const GoldenCase cases[] = {
        {"empty Request", Empty<Request>(), ""},
        {"empty Response", Empty<Response>(), ""},
        {"Request with empty CLogin", Make<Request>([](Request& m) { m.mutable_c_login(); }), "42 00"},
        {"Request with empty CListMail", Make<Request>([](Request& m) { m.mutable_c_list_mail(); }), "82 02 00"},
        {"Request with empty CGetActivities", Make<Request>([](Request& m) { m.mutable_c_get_activities(); }),
         "a2 04 00"},
        {"Request with CLogin platform 3",
         Make<Request>([](Request& m) { m.mutable_c_login()->set_platform(PLATFORM_GOOGLE); }), "42 03 80 01 03"},
        {"Response with errno 16", Make<Response>([](Response& m) { m.set_errno(TOKEN_EXPIRE_ERROR); }), "08 10"},
        {"Response with errmsg abc", Make<Response>([](Response& m) { m.set_errmsg("abc"); }), "12 03 61 62 63"},
        {"Response: texts first, then the payload", Make<Response>([](Response& m) {
             // The setters run in reverse on purpose of the check: output goes by field number, so
             // errno 1 and stack 3 come before the heartbeat in field 64, whose key 514 is written
             // 82 04.
             m.mutable_s_heart_beat()->set_timestamp(1);
             m.set_stack("s");
             m.set_errno(UNKNOWN_ERROR);
         }),
         "08 01 1a 01 73 82 04 02 08 01"},
        {"Response with empty SSendEvents", Make<Response>([](Response& m) { m.mutable_s_send_events(); }),
         "92 04 00"},
    };
    for (const auto& c : cases) ExpectGolden(c);
}

TEST(Envelope, TwoPayloadCasesInARowLeaveOnlyTheLast) {
    // c_login {device_id "d"} then c_get_profile {old_version 2}
    const auto request = Parsed<Request>(FromHex("42 03 0a 01 64 82 01 02 10 02"));
    // The second payload replaces the first during the parse, so nothing of the login is left to
    // read or to write back.
    EXPECT_EQ(request.payload_case(), Request::kCGetProfile);
    EXPECT_FALSE(request.has_c_login());
    EXPECT_EQ(request.c_login().device_id(), "");
    EXPECT_EQ(request.c_get_profile().old_version(), 2u);
    // Only 16 * 8 + 2 = 130, written 82 01, and its two bytes come back; the login is not kept as
    // an unknown field.
    EXPECT_EQ(HexOf(request), "82 01 02 10 02");
}

TEST(Envelope, AMessageFieldTwiceMerges) {
    // s_login {player_id 7, token "a"} then s_login {token "b", region {city "c"}}
    const auto response = Parsed<Response>(FromHex("42 05 08 07 12 01 61 42 08 12 01 62 52 03 2a 01 63"));
    // The same case twice is a merge, not a replacement: player_id comes from the first copy,
    // token is overwritten by the second, and region is added by it.
    ASSERT_EQ(response.payload_case(), Response::kSLogin);
    EXPECT_EQ(response.s_login().player_id(), 7u);
    EXPECT_EQ(response.s_login().token(), "b");
    EXPECT_EQ(response.s_login().region().city(), "c");
}

TEST(Envelope, UnnamedErrnoAndUndeclaredNumbersSurvive) {
    const auto response = Parsed<Response>(FromHex("08 e7 07"));
    // e7 07 decodes as 0x67 + 7 * 128 = 999. No enumerator has that number, but proto3 enums are
    // open, so the value stays in the field and is written back unchanged. The cast allows a
    // comparison with a plain int.
    EXPECT_EQ(static_cast<int>(response.errno_value()), 999);
    EXPECT_EQ(HexOf(response), "08 e7 07");

    // Request has no field 1: it is kept and written after the payload; so is 4 of Response.
    EXPECT_EQ(HexOf(Parsed<Request>(FromHex("08 05 42 00"))), "42 00 08 05");
    EXPECT_EQ(HexOf(Parsed<Response>(FromHex("20 01 08 10"))), "08 10 20 01");
}

TEST(Envelope, CaseAccessorsSeeOnlyTheCurrentCase) {
    Request request;
    request.mutable_c_heart_beat();
    EXPECT_FALSE(request.has_c_get_config());
    // Comparing addresses shows that the getter hands out the shared default instance and neither
    // allocates a config nor switches the case.
    EXPECT_EQ(&request.c_get_config(), &CGetConfig::default_instance());

    request.mutable_c_get_profile()->set_old_version(3);
    EXPECT_FALSE(request.has_c_heart_beat());
    // c_login is not the current case, but a null passed to its setter still clears whichever
    // payload is set.
    request.set_allocated_c_login(nullptr);
    EXPECT_EQ(request.payload_case(), Request::PAYLOAD_NOT_SET);
    EXPECT_EQ(HexOf(request), "");

    request.mutable_c_send_events()->set_sent_at(1);
    request.clear_payload();
    // clear_payload empties the oneof without the caller knowing which case it held.
    EXPECT_EQ(request.payload_case(), Request::PAYLOAD_NOT_SET);
}

TEST(Envelope, MergingAndCopyingFollowTheCase) {
    // One target goes through three merges in turn, so each block depends on the state left by the
    // one before.
    Response target;
    target.set_errno(HTTP_ERROR);
    target.mutable_s_login()->set_player_id(1);

    Response sameCase;
    sameCase.mutable_s_login()->set_token("t");
    target.MergeFrom(sameCase);
    // sameCase never set errno, and a merge skips fields at their default, so the earlier error
    // stays. It follows that a merge cannot reset an error to 0.
    EXPECT_EQ(target.errno_value(), HTTP_ERROR);
    EXPECT_EQ(target.s_login().player_id(), 1u);
    EXPECT_EQ(target.s_login().token(), "t");

    // A source without a payload leaves the target's oneof alone.
    target.MergeFrom(Response());
    EXPECT_EQ(target.payload_case(), Response::kSLogin);

    Response otherCase;
    otherCase.set_errno(TOKEN_EXPIRE_ERROR);
    // An empty payload is still a set case, so merging it discards the login with its player_id
    // and token.
    otherCase.mutable_s_get_profile();
    target.MergeFrom(otherCase);
    EXPECT_EQ(target.errno_value(), TOKEN_EXPIRE_ERROR);
    EXPECT_EQ(target.payload_case(), Response::kSGetProfile);

    // The copy is deep: adding a profile to it must not show up in target. Since the added profile
    // is empty, the inequality below rests on presence alone.
    Response copy(target);
    copy.mutable_s_get_profile()->mutable_profile();
    EXPECT_FALSE(target.s_get_profile().has_profile());
    EXPECT_FALSE(MessageEquality::Equals(copy, target));
    EXPECT_TRUE(MessageEquality::Equals(Response(target), target));
}

// One row for a payload number that the request and the response share; the two halves must keep
// the same number and position.
struct PayloadCase {
    int number;
    const char* request;
    const char* requestType;
    const char* response;
    const char* responseType;
};

TEST(Envelope, HasAllThirtyOnePayloadCasesInBothHalves) {
    const std::vector<PayloadCase> table = {
        {8, "c_login", "CLogin", "s_login", "SLogin"},
        {9, "c_bind_facebook", "CBindFacebook", "s_bind_facebook", "SBindFacebook"},
        {10, "c_unbind_facebook", "CUnbindFacebook", "s_unbind_facebook", "SUnbindFacebook"},
        {11, "c_bind_email", "CBindEmail", "s_bind_email", "SBindEmail"},
        {12, "c_unbind_email", "CUnbindEmail", "s_unbind_email", "SUnbindEmail"},
        {13, "c_invite_finished", "CInviteFinished", "s_invite_finished", "SInviteFinished"},
        {16, "c_get_profile", "CGetProfile", "s_get_profile", "SGetProfile"},
        {17, "c_create_profile", "CCreateProfile", "s_create_profile", "SCreateProfile"},
        {18, "c_update_profile", "CUpdateProfile", "s_update_profile", "SUpdateProfile"},
        {19, "c_list_profiles", "CListProfiles", "s_list_profiles", "SListProfiles"},
        {24, "c_prepare_payment", "CPreparePayment", "s_prepare_payment", "SPreparePayment"},
        {25, "c_verify_payment", "CVerifyPayment", "s_verify_payment", "SVerifyPayment"},
        {26, "c_fulfill_payment", "CFulfillPayment", "s_fulfill_payment", "SFulfillPayment"},
        {27, "c_list_unfulfilled_payments", "CListUnfulfilledPayments", "s_list_unfulfilled_payments",
         "SListUnfulfilledPayments"},
        {28, "c_check_subscription", "CCheckSubscription", "s_check_subscription", "SCheckSubscription"},
        {32, "c_list_mail", "CListMail", "s_list_mail", "SListMail"},
        {33, "c_claim_mail", "CClaimMail", "s_claim_mail", "SClaimMail"},
        {40, "c_send_user_complain_message", "CSendUserComplainMessage", "s_send_user_complain_message",
         "SSendUserComplainMessage"},
        {41, "c_list_user_complain_message", "CListUserComplainMessage", "s_list_user_complain_message",
         "SListUserComplainMessage"},
        {42, "c_check_user_complain_message", "CCheckUserComplainMessage", "s_check_user_complain_message",
         "SCheckUserComplainMessage"},
        {48, "c_list_gifts", "CListGifts", "s_list_gifts", "SListGifts"},
        {49, "c_send_gifts", "CSendGifts", "s_send_gifts", "SSendGifts"},
        {50, "c_claim_gifts", "CClaimGifts", "s_claim_gifts", "SClaimGifts"},
        {51, "c_ask_gifts", "CAskGifts", "s_ask_gifts", "SAskGifts"},
        {52, "c_reply_gifts", "CReplyGifts", "s_reply_gifts", "SReplyGifts"},
        {56, "c_claim_coupon", "CClaimCoupon", "s_claim_coupon", "SClaimCoupon"},
        {64, "c_heart_beat", "CHeartBeat", "s_heart_beat", "SHeartBeat"},
        {65, "c_get_config", "CGetConfig", "s_get_config", "SGetConfig"},
        {66, "c_send_events", "CSendEvents", "s_send_events", "SSendEvents"},
        {67, "c_get_ad_mediation_configs", "CGetAdMediationConfigs", "s_get_ad_mediation_configs",
         "SGetAdMediationConfigs"},
        {68, "c_get_activities", "CGetActivities", "s_get_activities", "SGetActivities"},
    };
    const auto* request = Request::descriptor();
    const auto* response = Response::descriptor();
    // This count would include the hidden oneof that a proto3 optional field creates, so 1 also
    // rules out such fields.
    ASSERT_EQ(request->oneof_decl_count(), 1);
    ASSERT_EQ(response->oneof_decl_count(), 1);
    EXPECT_EQ(request->oneof_decl(0)->name(), "payload");
    ASSERT_EQ(request->oneof_decl(0)->field_count(), 31);
    ASSERT_EQ(response->oneof_decl(0)->field_count(), 31);
    // The total equals the size of the oneof, so Request has no field outside its payload.
    EXPECT_EQ(request->field_count(), 31);
    ASSERT_EQ(table.size(), 31u);
    // Index i picks the same position in both oneofs, so a payload added to only one half fails
    // the counts above, and one added in a different order fails here.
    for (int i = 0; i < 31; ++i) {
        const auto& row = table[i];
        const auto* c = request->oneof_decl(0)->field(i);
        const auto* s = response->oneof_decl(0)->field(i);
        EXPECT_EQ(c->name(), row.request);
        EXPECT_EQ(c->number(), row.number) << row.request;
        EXPECT_EQ(c->message_type()->full_name(), row.requestType);
        EXPECT_EQ(s->name(), row.response);
        EXPECT_EQ(s->number(), row.number) << row.response;
        EXPECT_EQ(s->message_type()->full_name(), row.responseType);
    }

    const std::vector<std::pair<const char*, int>> outside = {{"errno", 1}, {"errmsg", 2}, {"stack", 3}};
    // 31 payloads plus the three fields listed above make 34. Those three are declared before the
    // oneof, so they are fields 0 to 2 by index.
    ASSERT_EQ(response->field_count(), 34);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(response->field(i)->name(), outside[i].first);
        EXPECT_EQ(response->field(i)->number(), outside[i].second);
    }
    EXPECT_EQ(response->FindFieldByName("errno")->enum_type()->full_name(), "ErrorCode");
}

TEST(Envelope, ImportsItsThirteenSchemasInOrder) {
    const std::vector<std::string> imports = {
        "platform/common.proto",     "platform/error_code.proto",  "platform/account.proto",
        "platform/profile.proto",    "platform/payment.proto",     "social/mail.proto",
        "analytics/schema/bi.proto", "social/user_complain.proto", "social/gift.proto",
        "platform/coupon.proto",     "social/others.proto",        "social/ad_mediation.proto",
        "social/activity.proto",
    };
    const auto* file = Request::descriptor()->file();
    ASSERT_EQ(file->dependency_count(), static_cast<int>(imports.size()));
    // Dependencies are listed in import order under the paths given to protoc, so moving or
    // reordering a schema file changes this result.
    for (int i = 0; i < file->dependency_count(); ++i) EXPECT_EQ(file->dependency(i)->name(), imports[i]);
    ASSERT_EQ(file->message_type_count(), 2);
    EXPECT_EQ(file->message_type(0)->name(), "Request");
    EXPECT_EQ(file->message_type(1)->name(), "Response");
    // Counts top-level enums only; ErrorCode, used by Response, comes from an import.
    EXPECT_EQ(file->enum_type_count(), 0);
}

}  // namespace
