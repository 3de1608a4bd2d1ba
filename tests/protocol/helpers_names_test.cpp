/*
 * Fixes the texts that the protocol layer derives from generated types. EnumNames turns an
 * enumeration value into a PascalCase name, and MessageText gives one constant string for a
 * message whatever it holds. The error code test guards the schema itself, including the numbers
 * that must stay without a name.
 */
#include <gtest/gtest.h>

#include <string>

#include "home/home_api.pb.h"
#include "platform/account.pb.h"
#include "platform/common.pb.h"
#include "platform/error_code.pb.h"
#include "platform/payment.pb.h"
#include "protocol/EnumNames.h"
#include "protocol/MessageText.h"

namespace {

TEST(EnumNamesTest, MemberNamesAsTheGameWritesThem) {
    // The enumeration's own prefix is dropped where the value has one, so PLATFORM_WP8 gives
    // "Wp8", while UNKNOWN_ERROR keeps all its words. A number without a name, such as 9 or -3,
    // comes out as decimal text.
    const struct {
        std::string actual;
        const char* expected;
    } cases[] = {
        {EnumNames::Of(PLATFORM_GOOGLE), "Google"},
        {EnumNames::Of(PLATFORM_WP8), "Wp8"},
        {EnumNames::Of(PLATFORM_ENGINE_EDITOR), "EngineEditor"},
        {EnumNames::Of(PLAYER_TYPE_GUEST), "Guest"},
        {EnumNames::Of(PLAYER_TYPE_EMAIL), "Email"},
        {EnumNames::Of(SUCCESS), "Success"},
        {EnumNames::Of(UNKNOWN_ERROR), "UnknownError"},
        {EnumNames::Of(HTTP_TIMEOUT_ERROR), "HttpTimeoutError"},
        {EnumNames::Of(HOME_NO_BIND_FB_ERROR), "HomeNoBindFbError"},
        {EnumNames::Of(HOME_MASTER_NO_STEAL_CHANCE_ERROR), "HomeMasterNoStealChanceError"},
        {EnumNames::Of(static_cast<ErrorCode>(9)), "9"},
        {EnumNames::Of(static_cast<ErrorCode>(-3)), "-3"},
        {EnumNames::Of(SLogin::PREPARE_MAINTAINING), "PrepareMaintaining"},
        {EnumNames::Of(Payment::COMPENSATED), "Compensated"},
        {EnumNames::Of(CCheckSubPayments::NONCONSUMABLE), "Nonconsumable"},
        {EnumNames::Of(ING), "Ing"},
        {EnumNames::Of(ITEM), "Item"},
        {EnumNames::Of(BIND_FB), "BindFb"},
        {EnumNames::Of(RATING_AD), "RatingAd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(EnumNamesTest, ErrorCodesAreTheListedOnes) {
    const google::protobuf::EnumDescriptor* codes = ErrorCode_descriptor();
    EXPECT_EQ(codes->value_count(), 55);
    // FindValueByNumber returns null for a number with no value. The case above that expects "9"
    // for code 9 depends on the first gap.
    for (const int gap : {9, 15, 20, 31, 33, 47, 51, 63, 67, 79, 82, 95, 99, 127, 129, 149, 179, 190}) {
        EXPECT_EQ(codes->FindValueByNumber(gap), nullptr) << gap;
    }
}

TEST(MessageTextTest, EveryMessageHasTheFixedText) {
    SLogin full;
    full.set_token("t");
    full.mutable_region()->set_city("c");
    EXPECT_EQ(MessageText::ToString(full),
              "pb::JsonFormatter.ToDiagnosticString not supported on Native Platform");
    // An empty request and a filled reply give the same text, so no field content reaches it.
    EXPECT_EQ(MessageText::ToString(CGetBag()), MessageText::ToString(full));
}

}  // namespace
