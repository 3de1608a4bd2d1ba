/*
 * Checks BiEventHome, its nested types and its enums, first as a schema and then as bytes.
 * Descriptor tests compare declaration order, enum numbers and exact spellings, while encoding
 * tests set fields and compare HexOf output. Parsing tests go the other way, from FromHex through
 * Parsed, and look at how repeated, competing and undeclared fields end up. Each test creates its
 * own messages, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/schema/home/home_bi.pb.h"
#include "helpers_WireTesting.h"
#include "social_MessageChecks.h"


namespace {

// Shorthand for the tests that walk the schema. The descriptor belongs to protobuf's generated
// pool and must not be deleted.
const google::protobuf::Descriptor* Home() {
    return BiEventHome::descriptor();
}

TEST(AnalyticsHomeBi, NestedTypesKeepTheirOrder) {
    const std::vector<std::string> messages = {"Common",    "Room",       "VoteServer",      "VoteElement",
                                               "GameEvent", "ItemChange", "ItemChangeServer"};
    // Asserted rather than expected, because a longer schema would make the loop index past the
    // end of the list.
    ASSERT_EQ(Home()->nested_type_count(), static_cast<int>(messages.size()));
    for (int i = 0; i < Home()->nested_type_count(); ++i)
        EXPECT_EQ(Home()->nested_type(i)->name(), messages[i]);

    const std::vector<std::string> enums = {"FurnitureType",    "GamePosition", "Item",
                                            "ItemChangeReason", "RoomAction",   "GameEventType"};
    ASSERT_EQ(Home()->enum_type_count(), static_cast<int>(enums.size()));
    for (int i = 0; i < Home()->enum_type_count(); ++i) EXPECT_EQ(Home()->enum_type(i)->name(), enums[i]);
    // With no imports and no package, the schema stands alone and its full names begin directly
    // with BiEventHome.
    EXPECT_EQ(Home()->file()->dependency_count(), 0);
    EXPECT_EQ(Home()->file()->package(), "");
}

// Each value is contiguous from 0 and comes back by name and by number through the wire.
TEST(AnalyticsHomeBi, EveryEnumerationValueRoundTripsByNameAndNumber) {
    BiEventHome_GameEvent gameEvent;
    BiEventHome_ItemChange itemChange;
    BiEventHome_Room room;
    // Each row names a message, one of its enum fields and a number one above that enum's highest
    // value: GAME_EVENT_PIGGYBANK_HELP_BUTTON is 139 in the next test, so its row says 140.
    // Appending a value means raising the number here.
    const wire::EnumField cases[] = {
        {&gameEvent, "game_event_type", 140}, {&gameEvent, "position", 20}, {&itemChange, "reason", 21},
        {&itemChange, "decor_type", 17},      {&itemChange, "item", 5},     {&room, "room_action", 6},
    };
    for (const auto& c : cases) wire::ExpectEnumRoundTrip(c);
}

// Names that break the obvious pattern, spelled as the analytics server reads them.
TEST(AnalyticsHomeBi, IrregularNamesKeepTheirNumbers) {
    const std::pair<const google::protobuf::EnumDescriptor*, std::pair<const char*, int>> cases[] = {
        {BiEventHome_FurnitureType_descriptor(), {"FURNITURE_TYPE_BENCHS", 3}},
        {BiEventHome_FurnitureType_descriptor(), {"FURNITURE_TYPE_FLOOR_DECOR", 16}},
        {BiEventHome_GameEventType_descriptor(), {"GAME_EVENT_CONNECT_SEVER_SUCCESS", 6}},
        {BiEventHome_GameEventType_descriptor(), {"GAME_EVENT_FUNNEL_ROOM1_TAP_SLOT_3", 20}},
        {BiEventHome_GameEventType_descriptor(), {"GAME_EVENT_FUNNEL_ROOM1_TAP_SLOT_GUIDE_4", 23}},
        {BiEventHome_GameEventType_descriptor(), {"GAME_EVENT_FUNNEL_ROOM1_SELECT_DECOR_GUIDE_4", 24}},
        {BiEventHome_GameEventType_descriptor(), {"GAME_EVENT_FUNNEL_ROOM1_TAP_SLOT_4", 25}},
        {BiEventHome_GameEventType_descriptor(), {"GAME_EVENT_FUNNEL_ROOM1_SELECT_DECOR_5", 30}},
        {BiEventHome_GameEventType_descriptor(), {"GAME_EVENT_FUNNEL_SHOW_INVENTORY_GUIDE", 44}},
        {BiEventHome_GameEventType_descriptor(), {"GAME_EVENT_FUNNEL_POP_LEVEL_UP_1TO2_CONFIRM", 85}},
        {BiEventHome_GameEventType_descriptor(), {"GAME_EVENT_RATE_US_5", 97}},
        {BiEventHome_GameEventType_descriptor(), {"GAME_EVENT_DOWNLOAD_START", 111}},
        {BiEventHome_GameEventType_descriptor(), {"GAME_EVENT_DOWNLOAD_FAILURE", 113}},
        {BiEventHome_GameEventType_descriptor(), {"GAME_EVENT_FUNNEL_TAP_VOTE_TAB_GUIDE", 126}},
        {BiEventHome_GameEventType_descriptor(), {"GAME_EVENT_PIGGYBANK_HELP_BUTTON", 139}},
        {BiEventHome_GamePosition_descriptor(), {"GAME_POSITION_ROOM_RESULT", 19}},
        {BiEventHome_ItemChangeReason_descriptor(), {"ITEM_CHANGE_REASON_GM_LETTER", 8}},
        {BiEventHome_ItemChangeReason_descriptor(), {"ITEM_CHANGE_REASON_PIGGYBANK_GET_L", 20}},
        {BiEventHome_Item_descriptor(), {"ITEM_DECOR", 4}},
        {BiEventHome_RoomAction_descriptor(), {"ROOM_PREVIEW", 5}},
    };
    // FindValueByName searches inside one enum, so short names are enough. Correcting a spelling
    // such as BENCHS or SEVER in the schema makes the lookup return null, and the assert then ends
    // the test before the pointer is used.
    for (const auto& [type, value] : cases) {
        const auto* found = type->FindValueByName(value.first);
        ASSERT_NE(found, nullptr) << value.first;
        EXPECT_EQ(found->number(), value.second) << value.first;
    }
}

TEST(AnalyticsHomeBi, PayloadTagsFollowTheCommonHeader) {
    auto withCommon = [] {
        BiEventHome event;
        // Calling the mutable accessor is enough to make the submessage present. Unlike a zero
        // scalar, a present but empty message is written, as key 0a and length 00.
        event.mutable_common();
        return event;
    };
    BiEventHome onlyCommon = withCommon();
    EXPECT_EQ(HexOf(onlyCommon), "0a 00");

    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*fill)(BiEventHome&);
        const char* hex;
    };
    const Case cases[] = {
        {"room", [](BiEventHome& e) { e.mutable_room(); }, "0a 00 5a 00"},
        {"game_event", [](BiEventHome& e) { e.mutable_game_event(); }, "0a 00 62 00"},
        {"item_change", [](BiEventHome& e) { e.mutable_item_change(); }, "0a 00 6a 00"},
        {"vote_server", [](BiEventHome& e) { e.mutable_vote_server(); }, "0a 00 82 01 00"},
        {"item_change_server", [](BiEventHome& e) { e.mutable_item_change_server(); }, "0a 00 8a 01 00"},
    };
    // Keys for fields up to 15 fit in one byte: room is 11 * 8 + 2 = 0x5a. From 16 on they need
    // two, low seven bits first: vote_server is 16 * 8 + 2 = 130, written 82 01. The common header
    // is field 1, so it comes first each time.
    for (const auto& c : cases) {
        BiEventHome event = withCommon();
        c.fill(event);
        EXPECT_EQ(HexOf(event), c.hex) << c.name;
    }
}

TEST(AnalyticsHomeBi, ZeroValuesStayOffTheWire) {
    BiEventHome_GameEvent launch;
    // Launch and no position are both value 0, so neither reaches the wire and a reader gets them
    // back as defaults. The status in field 3 is all that is written.
    launch.set_game_event_type(BiEventHome::GAME_EVENT_LAUNCH_APP);
    launch.set_position(BiEventHome::GAME_POSITION_NONE);
    launch.set_status("success");
    EXPECT_EQ(HexOf(launch), "1a 07 73 75 63 63 65 73 73");

    BiEventHome_Room viewInfo;
    viewInfo.set_room_action(BiEventHome::ROOM_VIEW_INFO);
    viewInfo.set_room_id(3);
    EXPECT_EQ(HexOf(viewInfo), "10 03");

    BiEventHome_ItemChange purchase;
    // Three enum fields are set here and all hold 0; only current, field 3, produces bytes.
    purchase.set_item(BiEventHome::ITEM_EXP);
    purchase.set_reason(BiEventHome::ITEM_CHANGE_REASON_IAP);
    purchase.set_decor_type(BiEventHome::FURNITURE_TYPE_NONE);
    purchase.set_current(7);
    EXPECT_EQ(HexOf(purchase), "18 07");

    BiEventHome_Common common;
    common.set_friend_count_facebook(0);
    common.set_friend_count_game(0);
    common.set_offline(false);
    common.set_average_rating(0.0f);
    // Explicitly setting a default leaves no trace, so a count of 0 cannot be told from a count
    // never supplied.
    EXPECT_EQ(HexOf(common), "");
    common.set_offline(true);
    common.set_average_rating(1.0f);
    // Output follows field numbers, not the order of the setters: the rating is field 7 with key
    // 3d, four little-endian bytes 00 00 80 3f for 1.0, and offline is field 13 with key 68.
    EXPECT_EQ(HexOf(common), "3d 00 00 80 3f 68 01");
}

TEST(AnalyticsHomeBi, SignedAmountUsesTenByteVarintWhenNegative) {
    BiEventHome_ItemChange change;
    change.set_amount(-5);
    // An int64 is encoded as its 64-bit two's complement, and 64 bits in groups of seven take ten
    // bytes. The lowest group of -5 is 128 - 5 = 0x7b, and the continuation bit makes it fb. A
    // change to sint64 would alter these bytes.
    EXPECT_EQ(HexOf(change), "10 fb ff ff ff ff ff ff ff ff 01");
    change.set_amount(5);
    EXPECT_EQ(HexOf(change), "10 05");
    EXPECT_EQ(Parsed<BiEventHome_ItemChange>(FromHex("10 fb ff ff ff ff ff ff ff ff 01")).amount(), -5);
}

TEST(AnalyticsHomeBi, SettingAPayloadReplacesTheOtherCase) {
    BiEventHome event;
    event.mutable_game_event()->set_status("success");
    event.mutable_room()->set_room_id(4);
    EXPECT_EQ(event.payload_case(), BiEventHome::kRoom);
    EXPECT_FALSE(event.has_game_event());
    // Reading a case that is not set yields the default instance, so the old status is gone, not
    // hidden.
    EXPECT_EQ(event.game_event().status(), "");

    event.mutable_game_event();
    // The room is not the current case here, yet passing null to its setter still clears the whole
    // oneof, including the game event made one line earlier.
    event.set_allocated_room(nullptr);
    EXPECT_EQ(event.payload_case(), BiEventHome::PAYLOAD_NOT_SET);
    EXPECT_FALSE(event.has_game_event());
}

TEST(AnalyticsHomeBi, ParsingKeepsTheLastPayloadAndMergesRepeatedOnes) {
    // game_event {status "x"} then room {room_id 2}
    auto lastWins = Parsed<BiEventHome>(FromHex("62 03 1a 01 78 5a 02 10 02"));
    // Wire order decides, not field number: 12 came before 11 here, and the later room wins.
    EXPECT_EQ(lastWins.payload_case(), BiEventHome::kRoom);
    EXPECT_EQ(lastWins.room().room_id(), 2u);
    EXPECT_FALSE(lastWins.has_game_event());

    // room {room_id 2, decor_id 9} then room {room_id 5}: later non-zero values win, the rest stays.
    auto merged = Parsed<BiEventHome>(FromHex("5a 04 10 02 20 09 5a 02 10 05"));
    // The second room carries only room_id, so decor_id 9 from the first survives the merge.
    EXPECT_EQ(merged.room().room_id(), 5u);
    EXPECT_EQ(merged.room().decor_id(), 9u);

    // common twice merges too.
    auto commons = Parsed<BiEventHome>(FromHex("0a 02 08 03 0a 02 20 04"));
    EXPECT_EQ(commons.common().level(), 3u);
    EXPECT_EQ(commons.common().gem(), 4u);

    // The two vote elements merge when they arrive twice.
    auto vote = Parsed<BiEventHome_VoteServer>(FromHex("1a 02 08 01 1a 02 58 02"));
    // 1a is field 3, sent twice; the first copy holds only field 1 and the second only field 11.
    EXPECT_EQ(vote.vote_elemnt_1().room_id(), 1u);
    EXPECT_EQ(vote.vote_elemnt_1().vote_times(), 2u);
}

TEST(AnalyticsHomeBi, UndeclaredNumbersSurviveAfterTheDeclaredFields) {
    // VoteElement: field 4 (not declared) before field 1.
    auto element = Parsed<BiEventHome_VoteElement>(FromHex("20 07 08 01"));
    EXPECT_EQ(element.room_id(), 1u);
    // Field 4 arrived first but is written last, because unknown fields are kept apart and
    // appended after the known ones. Their values survive, though the byte order of the input does
    // not.
    EXPECT_EQ(HexOf(element), "08 01 20 07");

    // BiEventHome: fields 14 and 15 are not declared.
    auto event = Parsed<BiEventHome>(FromHex("70 01 78 02 0a 00"));
    // The two unknown fields keep their own relative order behind the common header.
    EXPECT_EQ(HexOf(event), "0a 00 70 01 78 02");
}

TEST(AnalyticsHomeBi, FieldNamesKeepTheirSchemaSpelling) {
    const auto* vote = BiEventHome_VoteServer::descriptor();
    // The misspelling is part of the schema, and the generated accessor vote_elemnt_1() used above
    // depends on it.
    ASSERT_NE(vote->FindFieldByName("vote_elemnt_1"), nullptr);
    EXPECT_EQ(vote->FindFieldByName("vote_elemnt_2")->number(), 4);
    const auto* element = BiEventHome_VoteElement::descriptor();
    // Number 4 is skipped in this message, which the unknown-field test above relies on.
    EXPECT_EQ(element->FindFieldByNumber(4), nullptr);
    EXPECT_EQ(element->FindFieldByName("room_cash_value")->number(), 5);
    EXPECT_EQ(BiEventHome_ItemChange::descriptor()->FindFieldByName("amount")->type(),
              google::protobuf::FieldDescriptor::TYPE_INT64);
}

}  // namespace
