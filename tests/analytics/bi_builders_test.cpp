/*
 * Checks the event builders by calling them over a game state of fixed values and reading the
 * result either from the manager's queue or from what the local server received. The fixture
 * installs that state and the asset hook, and takes both away again when it is destroyed. Tests
 * that read the save call MakeSaveReady first, directly or through Start. Expected values trace
 * back to the constructor's numbers, so changing one there changes the tests that name it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/BIGameEvent.h"
#include "analytics/BIGameState.h"
#include "analytics/BIItemChangeReason.h"
#include "analytics/BIRoomAction.h"
#include "assets/download/AssetAnalyticsHook.h"
#include "support/BiTest.h"

namespace {

// The builders against the local server, over a game state of fixed values.
class BiBuildersTest : public BiTest {
protected:
    BiBuildersTest() {
        // The look-ups answer for a few ids only, which lets the tests reach the branch for
        // unknown ids: room 12, item 40 and positive node ids are known. The player's gem balance
        // is -1 on purpose, to show what a negative number becomes in an unsigned field.
        BIGameState::Install({
            .player = [] { return BIGameState::Player{7, 1500, "Ann", -1, 300, 20, 3.5f, 4.5f}; },
            .committedRoomCount = [] { return 4; },
            .roomActType = [](uint32_t roomId) -> std::optional<std::string> {
                return roomId == 12 ? std::optional<std::string>("pig") : std::nullopt;
            },
            .itemType = [](int32_t itemId) -> std::optional<int32_t> {
                return itemId == 40 ? std::optional<int32_t>(100401) : std::nullopt;
            },
            .nodeType = [](int32_t nodeId) -> std::optional<int32_t> {
                return nodeId > 0 ? std::optional<int32_t>(nodeId) : std::nullopt;
            },
        });
        BIGameEvent::InstallAssetHook();
    }
    // The state and the hook are installed through static calls and outlive the fixture, so they
    // are reset here; otherwise a later test would run with this one's values.
    ~BiBuildersTest() override {
        BIGameState::Install({});
        AssetAnalyticsHook::Install(nullptr);
    }

    // The save comes before the analytics, so the events of these tests are built with a ready
    // save.
    void Start() {
        MakeSaveReady();
        StartAnalytics();
    }

    static void GameEvent(BiEventHome::GameEventType type, uint64_t duration = 0) {
        BIGameEvent::SetData(type, BiEventHome::GAME_POSITION_VOTE, "success", "a", "", "", duration, false);
    }

    static std::shared_ptr<StorageDomora> Domora() { return Save()->GetStorage<StorageDomora>(); }

    // The queue must not be empty, since back() is taken unchecked. A payload that does not parse
    // fails the test but still returns the event as far as it was read.
    static BiEventHome LastQueued() {
        BiEventHome event;
        EXPECT_TRUE(event.ParseFromString(Queued().back().payload()));
        return event;
    }
};

}  // namespace

// Ids must match exactly: 100102 is an arm chair while its neighbour 100103 is nothing, and the
// shorter 1001 is no furniture either.
TEST_F(BiBuildersTest, TheLookUpsFollowTheirTables) {
    const struct {
        int32_t typeId;
        BiEventHome::FurnitureType type;
    } furniture[] = {
        {100102, BiEventHome::FURNITURE_TYPE_ARM_CHAIR},   {100303, BiEventHome::FURNITURE_TYPE_SIDEBOARD},
        {100704, BiEventHome::FURNITURE_TYPE_FLOOR_DECOR}, {100103, BiEventHome::FURNITURE_TYPE_NONE},
        {100110, BiEventHome::FURNITURE_TYPE_NONE},        {100304, BiEventHome::FURNITURE_TYPE_NONE},
        {1001, BiEventHome::FURNITURE_TYPE_NONE},          {0, BiEventHome::FURNITURE_TYPE_NONE}};
    for (const auto& c : furniture) EXPECT_EQ(BIBase::GetFunitureType(c.typeId), c.type) << c.typeId;
    // Two steps: the installed itemType turns item 40 into type 100401, which the table lists as a
    // bed. Item 41 has no type, so the answer is NONE.
    EXPECT_EQ(BIBase::FunitureTypeByItemId(40), BiEventHome::FURNITURE_TYPE_BED);
    EXPECT_EQ(BIBase::FunitureTypeByItemId(41), BiEventHome::FURNITURE_TYPE_NONE);

    const struct {
        int32_t id;
        BiEventHome::Item item;
    } items[] = {{1001, BiEventHome::ITEM_ENERGY}, {1002, BiEventHome::ITEM_CASH},
                 {1003, BiEventHome::ITEM_GEM},    {1004, BiEventHome::ITEM_DECOR},
                 {0, BiEventHome::ITEM_DECOR},     {-5, BiEventHome::ITEM_DECOR}};
    // Three ids have an item of their own; the others tried here, zero and a negative one
    // included, count as decor.
    for (const auto& c : items) EXPECT_EQ(BIBase::GetBiItemType(c.id), c.item) << c.id;

    // The installed nodeType returns the node id itself as the type, so these calls test types 1,
    // 2 and 3. Node 0 has no type and gives an empty text like the unknown type 3.
    EXPECT_EQ(BIBase::GetNodeType(1), "mandatory");
    EXPECT_EQ(BIBase::GetNodeType(2), "optional");
    EXPECT_EQ(BIBase::GetNodeType(3), "");
    EXPECT_EQ(BIBase::GetNodeType(0), "") << "no node";

    MakeSaveReady();
    // The save keys this dictionary by the room id written as text, hence "12" for room 12. A room
    // without an entry reads as 0.
    Domora()->Bi().DicEnterRoomIndex().Add("12", 3);
    EXPECT_EQ(BIBase::GetRoomEnterIndex(12), 3);
    EXPECT_EQ(BIBase::GetRoomEnterIndex(13), 0);
}

TEST_F(BiBuildersTest, EventsReachTheServerWithTheGameHeaderAndOnlyTheirOwnPayload) {
    Start();
    BIItemChangeReason::SetData(BiEventHome::ITEM_CHANGE_REASON_BUY_DECOR,
                                BiEventHome::GAME_POSITION_DECOR_SHOP, BiEventHome::ITEM_DECOR, -5, 9, 12,
                                BiEventHome::FURNITURE_TYPE_BED, 40);
    GameEvent(BiEventHome::GAME_EVENT_SHARE);
    BIRoomAction::SetData(BiEventHome::ROOM_SET_DECOR, 12, 2, 40, "shop", -1, 3, 900, 1, 0, true);

    // The three events are read by position below, so the order of the builder calls above
    // matters: item change, game event, room action.
    ASSERT_TRUE(AwaitHomeEvents(3));
    const std::vector<BiEventHome> events = ReceivedHomeEvents();
    const BiEventHome::ItemChange& change = events[0].item_change();
    EXPECT_EQ(change.amount(), -5);
    EXPECT_EQ(change.decor_id(), 40u);
    EXPECT_EQ(change.data1(), "");
    EXPECT_EQ(events[1].payload_case(), BiEventHome::kGameEvent);
    EXPECT_FALSE(events[1].has_item_change());
    EXPECT_EQ(events[1].game_event().data1(), "a");
    // The price went in as -1 and the field is unsigned with 32 bits, so it arrives as 2^32 - 1.
    EXPECT_EQ(events[2].room().price(), 4294967295u);
    // The caller never passes this text: it comes from the installed roomActType for room 12.
    EXPECT_EQ(events[2].room().activity_type(), "pig");
    EXPECT_EQ(events[2].room().own_status(), "shop");

    const BiEventHome::Common& common = events[1].common();
    EXPECT_EQ(common.level(), 7u);
    EXPECT_EQ(common.exp(), 1500u);
    EXPECT_EQ(common.name(), "Ann");
    // The same wrap in 64 bits: a balance of -1 becomes 2^64 - 1.
    EXPECT_EQ(common.gem(), 18446744073709551615u) << "the signed balance bit for bit";
    EXPECT_EQ(common.cash(), 300u);
    // 4.5 is the last value of the installed player; the 3.5 before it would show that the two
    // ratings were swapped.
    EXPECT_EQ(common.max_room_rating(), 4.5f);
    EXPECT_EQ(common.complete_room(), 4u);
    EXPECT_EQ(common.setting_language(), "en");
    EXPECT_FALSE(common.offline());
}

// Each download type is sent by both routes, directly and through the hook, which makes six calls
// that must leave the queue empty.
TEST_F(BiBuildersTest, DownloadEventsAreDroppedAlsoFromTheAssetCode) {
    Start();
    for (const auto type : {BiEventHome::GAME_EVENT_DOWNLOAD_START, BiEventHome::GAME_EVENT_DOWNLOAD_FINISH,
                            BiEventHome::GAME_EVENT_DOWNLOAD_FAILURE}) {
        GameEvent(type, 250);
        AssetAnalyticsHook::SetData(type, BiEventHome::GAME_POSITION_NONE, "success", "f.bundle", "", "", 0,
                                    false);
    }
    EXPECT_TRUE(BI()->EventQueue().empty());
    // The counter-check: another type passes through the same hook and is queued, so the empty
    // queue above is not just the result of a hook that leads nowhere.
    AssetAnalyticsHook::SetData(BiEventHome::GAME_EVENT_LOADING_PROGRESS, BiEventHome::GAME_POSITION_NONE,
                                "success", "", "", "", 0, false);
    EXPECT_EQ(BI()->EventQueue().size(), 1u);
}

TEST_F(BiBuildersTest, TheSecondCongratulationPanelReportsAndEveryPanelCounts) {
    Start();
    std::vector<size_t> queuedAfterEach;
    for (int i = 0; i < 3; ++i) {
        BIGameEvent::BiPopCongrats();
        queuedAfterEach.push_back(BI()->EventQueue().size());
    }
    // The sizes after panels one, two and three: only the second adds an event, while the saved
    // counter below goes on to 3.
    EXPECT_EQ(queuedAfterEach, (std::vector<size_t>{0, 1, 1}));
    EXPECT_EQ(LastQueued().game_event().game_event_type(), BiEventHome::GAME_EVENT_FUNNEL_ROOM2_POP_RESULT);
    EXPECT_TRUE(LastQueued().game_event().is_auto());
    EXPECT_EQ(Domora()->Bi().CongratsUiIndex(), 3);

    // The first-buy flag is set although neither call queues anything: the size stays at the 1
    // left by the panels.
    BIGameEvent::SetFirstBuyBi(BiEventHome::GAME_POSITION_DECOR_SHOP, nullptr, 0);
    BIGameEvent::SetFirstBuyBi(BiEventHome::GAME_POSITION_DECOR_SHOP, nullptr, 0);
    EXPECT_TRUE(Domora()->Bi().NotFirstBuy());
    EXPECT_EQ(BI()->EventQueue().size(), 1u);
}

TEST_F(BiBuildersTest, WithoutNetworkTheHeaderSaysOffline) {
    SetReachability(0);
    Start();
    GameEvent(BiEventHome::GAME_EVENT_SHARE);
    EXPECT_TRUE(LastQueued().common().offline());
}
