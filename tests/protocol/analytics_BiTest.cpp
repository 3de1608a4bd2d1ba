/*
 * Checks the schema and the wire bytes of the analytics messages against literal tables and hex
 * strings. The first two tests walk descriptors and compare names, numbers, types and order. Later
 * ones build messages through the generated setters and print them with HexOf, or send hex through
 * FromHex and Parsed to see what a parse leaves behind. Counts are asserted before the loops that
 * index a table, so a mismatch ends the test instead of reading past the end. Each test builds its
 * own messages, so they need no particular order.
 */
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "analytics/schema/bi.pb.h"
#include "helpers_WireTesting.h"
#include "social_MessageChecks.h"

using google::protobuf::FieldDescriptor;

namespace {

// One expected field. Its position in the table matters too, because the loop below compares row i
// with the i-th declared field.
struct FieldSpec {
    const char* name;
    int number;
    FieldDescriptor::Type type;
};

constexpr auto U64 = FieldDescriptor::TYPE_UINT64;
constexpr auto U32 = FieldDescriptor::TYPE_UINT32;
constexpr auto STR = FieldDescriptor::TYPE_STRING;
constexpr auto BOOL = FieldDescriptor::TYPE_BOOL;
constexpr auto ENUM = FieldDescriptor::TYPE_ENUM;

TEST(AnalyticsBi, CommonHeaderHasTheThirtyNineFieldsOfTheTable) {
    const std::vector<FieldSpec> table = {
        {"player_id", 1, U64},
        {"player_type", 2, ENUM},
        {"player_name", 3, STR},
        {"player_email", 4, STR},
        {"facebook_id", 5, STR},
        {"facebook_email", 6, STR},
        {"facebook_name", 7, STR},
        {"platform", 8, ENUM},
        {"revenue_usd_cents", 9, U64},
        {"member", 10, BOOL},
        {"member_age", 11, U32},
        {"member_time", 12, U64},
        {"environment", 13, STR},
        {"client_version", 14, STR},
        {"resource_version", 15, STR},
        {"installed_at", 16, U64},
        {"created_at", 17, U64},
        {"adjust_id", 32, STR},
        {"adid", 33, STR},
        {"idfa", 34, STR},
        {"device_id", 35, STR},
        {"device_os_name", 36, STR},
        {"device_os_version", 37, STR},
        {"device_screen_resolution", 38, STR},
        {"device_language", 39, STR},
        {"device_country", 40, STR},
        {"device_memory", 41, STR},
        {"device_model", 42, STR},
        {"device_timezone", 43, STR},
        {"device_type", 44, STR},
        {"network_type", 45, STR},
        {"ip", 46, STR},
        {"local_version", 47, U64},
        {"remote_version_ack", 48, U64},
        {"remote_version_local", 49, U64},
        {"has_login", 50, BOOL},
        {"has_network", 51, BOOL},
        {"current_member_type", 52, STR},
        {"abtests", 53, STR},
    };
    const auto* common = BiEvent_Common::descriptor();
    // The rows cover 1 to 17 and 32 to 53, which makes 17 + 22 = 39. Both sizes must match before
    // the loop, since field(i) and table[i] share one index.
    ASSERT_EQ(common->field_count(), 39);
    ASSERT_EQ(table.size(), 39u);
    for (int i = 0; i < common->field_count(); ++i) {
        const auto* field = common->field(i);
        EXPECT_EQ(field->name(), table[i].name);
        EXPECT_EQ(field->number(), table[i].number) << table[i].name;
        EXPECT_EQ(field->type(), table[i].type) << table[i].name;
        EXPECT_FALSE(field->is_repeated()) << table[i].name;
    }
    EXPECT_EQ(common->FindFieldByName("player_type")->enum_type()->full_name(), "PlayerType");
    EXPECT_EQ(common->FindFieldByName("platform")->enum_type()->full_name(), "Platform");
    // The gap between the two number ranges must stay empty, so a field added at 18 to 31 fails
    // here too.
    for (int number = 18; number <= 31; ++number)
        EXPECT_EQ(common->FindFieldByNumber(number), nullptr) << number;
}

TEST(AnalyticsBi, FileDeclaresItsMessagesInOrder) {
    const auto* file = BiEvent::descriptor()->file();
    const std::vector<std::string> messages = {"BiEvent", "BiEventCommon", "CSendEvents", "SSendEvents"};
    ASSERT_EQ(file->message_type_count(), static_cast<int>(messages.size()));
    for (int i = 0; i < file->message_type_count(); ++i)
        EXPECT_EQ(file->message_type(i)->name(), messages[i]);
    ASSERT_EQ(file->dependency_count(), 1);
    // Finding ClientConfig inside the only import identifies that file without depending on its
    // path.
    EXPECT_EQ(file->dependency(0)->FindMessageTypeByName("ClientConfig")->full_name(), "ClientConfig");

    const auto* sdk = BiEventCommon::descriptor();
    const std::vector<std::string> nested = {"SessionEvent", "IapDetail", "AdEvent", "ErrorEvent",
                                             "DebugEvent"};
    ASSERT_EQ(sdk->nested_type_count(), static_cast<int>(nested.size()));
    for (int i = 0; i < sdk->nested_type_count(); ++i) EXPECT_EQ(sdk->nested_type(i)->name(), nested[i]);
    ASSERT_EQ(sdk->enum_type_count(), 2);
    EXPECT_EQ(sdk->enum_type(0)->name(), "IapStep");
    EXPECT_EQ(sdk->enum_type(1)->name(), "AdEventType");
}

TEST(AnalyticsBi, EveryEnumerationValueRoundTripsByNameAndNumber) {
    BiEventCommon_IapDetail iap;
    BiEventCommon_AdEvent ad;
    // The last number is one above the highest value: IAP_STEP_DEBUG is 7 in the table below, and
    // this row says 8.
    wire::ExpectEnumRoundTrip({&iap, "iap_step", 8});
    wire::ExpectEnumRoundTrip({&ad, "ad_event_type", 7});

    const std::pair<const char*, int> names[] = {
        {"IAP_STEP_START", 0},     {"IAP_STEP_FAILURE", 6},          {"IAP_STEP_DEBUG", 7},
        {"AD_EVENT_TYPE_NONE", 0}, {"AD_EVENT_TYPE_PLAY_FINISH", 4}, {"AD_EVENT_TYPE_PLAY_FAILURE", 6},
    };
    for (const auto& [name, number] : names) {
        // Protobuf scopes enum values beside their enum type, not inside it, so the full name is
        // BiEventCommon.IAP_STEP_START with no IapStep in between.
        const auto* value = BiEventCommon::descriptor()->file()->pool()->FindEnumValueByName(
            std::string("BiEventCommon.") + name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(value->number(), number) << name;
    }
}

TEST(AnalyticsBi, PayloadCasesEncodeUnderTheirNumbers) {
    BiEventCommon session;
    session.mutable_session_event()->set_session_start_time(1);
    // A field key is number * 8 + wire type. 0x42 is 8 * 8 + 2, so the session is field 8,
    // length-delimited, two bytes long; inside, 08 01 is field 1 holding 1.
    EXPECT_EQ(HexOf(session), "42 02 08 01");

    BiEventCommon error;
    error.mutable_error_event()->set_errno("E");
    EXPECT_EQ(HexOf(error), "5a 03 12 01 45");
    EXPECT_EQ(error.error_event().errno_value(), "E");

    // Works on a copy, and setting another member of the oneof discards the copied session.
    BiEventCommon replaced = session;
    replaced.mutable_ad_event()->set_partner("p");
    EXPECT_EQ(replaced.payload_case(), BiEventCommon::kAdEvent);
    EXPECT_FALSE(replaced.has_session_event());

    // Two different cases on the wire: the last stays; the same case twice merges.
    auto last = Parsed<BiEventCommon>(FromHex("42 02 08 01 52 02 12 00"));
    // 0x52 is 10 * 8 + 2, the ad event, which pushes out the session parsed before it.
    EXPECT_EQ(last.payload_case(), BiEventCommon::kAdEvent);
    auto merged = Parsed<BiEventCommon>(FromHex("42 02 08 01 42 02 10 02"));
    EXPECT_EQ(merged.session_event().session_start_time(), 1u);
    EXPECT_EQ(merged.session_event().session_end_time(), 2u);
}

TEST(AnalyticsBi, ZeroValuesStayOffTheWire) {
    BiEventCommon_IapDetail start;
    // IAP_STEP_START is 0, and a field without presence is skipped at its default, so on the wire
    // a start step looks the same as a step never set. Only product_id is written.
    start.set_iap_step(BiEventCommon::IAP_STEP_START);
    start.set_product_id("gem");
    EXPECT_EQ(HexOf(start), "12 03 67 65 6d");

    BiEventCommon_AdEvent ad;
    ad.set_predicted_ecpm(0.0f);
    ad.set_place("TODO");
    EXPECT_EQ(HexOf(ad), "32 04 54 4f 44 4f");

    EXPECT_EQ(HexOf(CSendEvents()), "");
    EXPECT_EQ(HexOf(SSendEvents()), "");

    BiEvent event;
    event.set_payload_type("BiEventHome");
    // The explicit length keeps the zero byte; built from the literal alone, the string would stop
    // after 0x0A. These two bytes are also what a BiEventHome with an empty common header writes.
    event.set_payload(std::string("\x0A\x00", 2));
    const auto back = Parsed<BiEvent>(event.SerializeAsString());
    EXPECT_FALSE(back.has_common());
    EXPECT_EQ(back.payload(), std::string("\x0A\x00", 2));
}

TEST(AnalyticsBi, ErrnoAccessorIsRenamedAndTheMacroStillWorks) {
    BiEventCommon_ErrorEvent event;
    // The message takes ownership of this string and deletes it.
    event.set_allocated_errno(new std::string("std::runtime_error"));
    EXPECT_EQ(event.errno_value(), "std::runtime_error");
    // Only the C++ getter has a different name; the descriptor still says errno, which reflection
    // and text output rely on.
    EXPECT_EQ(event.GetDescriptor()->FindFieldByNumber(2)->name(), "errno");
    // errno is a macro, so this assignment shows that including the generated header has left it
    // usable.
    errno = EDOM;
    EXPECT_EQ(errno, EDOM);
}

TEST(AnalyticsBi, DebugEventCarriesItsMapAndTags) {
    BiEventCommon_DebugEvent debug;
    (*debug.mutable_infos())["k"] = "v";
    debug.add_tags("t");
    // A map entry travels as a nested message with the key in field 1 and the value in field 2: 0a
    // 06 opens six bytes, 0a 01 6b is "k" and 12 01 76 is "v". The closing 12 01 74 is the tag,
    // outside the entry.
    EXPECT_EQ(HexOf(debug), "0a 06 0a 01 6b 12 01 76 12 01 74");
    const auto* entry = BiEventCommon_DebugEvent::descriptor()->nested_type(0);
    EXPECT_EQ(entry->name(), "InfosEntry");
    EXPECT_TRUE(entry->options().map_entry());
}

}  // namespace
