/*
 * Checks what the cells of the live, voting and past room lists show and do once a room is bound
 * to them: badge, countdown, lock, download bar, cost and score. The live tests put rooms into
 * CachedDataRoomList, open the window, let frames and the clock move, and then read labels
 * straight from the cells. Cells are pooled and rebound as the list scrolls, while countdowns are
 * kept by room id on the controller. Several tests therefore rebind a cell and check that nothing
 * started for its former room still writes to it.
 */
#include <algorithm>

#include "RoomListFixture.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "framework/GlobalData.h"
#include "game/player/UserData.h"
#include "game/player/UserUtils.h"
#include "game/room/RoomLoadManager.h"
#include "game/room/RoomManagerSupport.h"
#include "platform/ui/EventSystem.h"
#include "screens/pastroom/UIPastRoomDetailedMsgPageController.h"
#include "screens/roompage/UIRoomDetailedMsgPageController.h"

namespace {

using RoomManagerSupport::Localized;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using LOADSTATE = RoomLoadingSystem::LOADSTATE;
using Page = UIRoomDetailedMsgPageController;

// The path is relative to the cell's root object. The result of the lookup is used unchecked, so
// the path must name a child that exists in the cell, whether or not it is active.
engine::Ref<engine::SceneObject> At(const std::shared_ptr<ChapterItemBase>& cell, const std::string& path) {
    return cell->Object()->GetTransform()->Find(path)->GetSceneObject();
}
bool ShownAt(const std::shared_ptr<ChapterItemBase>& cell, const std::string& path) {
    return Shown(At(cell, path));
}
// Reads the label even when its parent is hidden, which lets a test check that an unused badge
// holds no leftover text.
std::string TextOf(const std::shared_ptr<ChapterItemBase>& cell, const std::string& path) {
    return At(cell, path)->GetComponent<engine::Text>()->GetText();
}

TEST_F(RoomListTest, ALiveCellsBadgeAndCountdownFollowTheRoomsActType) {
    // `counts` stands for two checks at once: a countdown is registered under the room's id, and
    // the timer label has text instead of being empty.
    struct Case {
        std::string actType;
        bool nameShown;
        bool badgeShown;
        bool blue;
        std::string badgeText;
        bool counts;
    };
    // Type 0 gets the same closing time as the others and still must not count, so the act type
    // decides and not the presence of a close time. Type 3 counts without a badge, so the two
    // don't depend on each other.
    const std::vector<Case> cases{{"0", true, false, false, "", false},
                                  {"1", false, true, true, Localized("&key.UI_ROOM_ACTTYPE_Daily"), true},
                                  {"2", false, true, false, Localized("&key.UI_ROOM_ACTTYPE_Bonus"), true},
                                  {"3", true, false, false, "", true}};
    std::vector<std::shared_ptr<Room>> rooms;
    // The label is hours and minutes with the seconds cut off, and the hours run on past a day: 26
    // h 5 min 30 s reads "26:05". The spare 30 seconds keep the time away from the minute's edge.
    for (size_t index = 0; index < cases.size(); ++index)
        rooms.push_back(MakeRoom(static_cast<uint32_t>(index + 1), cases[index].actType,
                                 hours(26) + minutes(5) + seconds(30)));
    SetLive(rooms);
    const auto list = Open();
    for (size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        const auto cell = LiveCell(list, static_cast<uint32_t>(index + 1));
        ASSERT_TRUE(cell) << c.actType;
        EXPECT_EQ(Shown(cell->RoomNameObject()), c.nameShown) << c.actType;
        EXPECT_EQ(ShownAt(cell, "RoomBonus"), c.badgeShown) << c.actType;
        EXPECT_EQ(ShownAt(cell, "RoomBonus/Pic_Blue"), c.blue) << c.actType;
        EXPECT_EQ(TextOf(cell, "RoomBonus/txt"), c.badgeText) << c.actType;
        EXPECT_EQ(list->Countdowns()->Has(index + 1), c.counts) << c.actType;
        EXPECT_EQ(cell->_timerText->GetText(), c.counts ? "26:05" : "") << c.actType;
    }
}

TEST_F(RoomListTest, ARoomCountdownTakesTheRoomOutWhenItClosesEvenOutOfView) {
    // Three of the 21 rooms have a close time: room 1 near the top, room 2 already closed for 5
    // seconds, and room 99 at the far end. Rooms 3 to 20 never close and only push room 99 out of
    // view.
    std::vector<std::shared_ptr<Room>> rooms{MakeRoom(1, "1", seconds(61)), MakeRoom(2, "1", seconds(-5))};
    for (uint32_t id = 3; id <= 20; ++id) rooms.push_back(MakeRoom(id));
    rooms.push_back(MakeRoom(99, "1", seconds(61)));
    SetLive(rooms);
    const auto list = Open();
    EXPECT_TRUE(LiveCell(list, 2)) << "bound before its countdown's first look";
    // A closed room is not filtered out when the list is built. Its countdown removes it from the
    // cached list on its first look, which takes 21 rooms down to 20.
    Frames(2);
    EXPECT_FALSE(LiveCell(list, 2)) << "closed at binding: gone the next frame";
    EXPECT_EQ(CachedDataRoomList::Instance().GetLiveRoomDataList()->size(), 20u);
    ASSERT_TRUE(LiveCell(list, 1));
    EXPECT_EQ(LiveCell(list, 1)->_timerText->GetText(), "00:01");
    const UIListRows& rows = list->_LiveRoomchapterList->Rows();
    // With room 2 gone the order is 1, 3 to 20, 99, so room 99 has index 19. Scrolling there binds
    // it and starts its countdown, and scrolling back leaves that countdown running without a
    // cell.
    ScrollTo(list->LRSV, 19 * (rows.cellSize + rows.spacing));
    ASSERT_TRUE(list->Countdowns()->Has(99)) << "the far room's countdown starts when it is bound";
    ScrollTo(list->LRSV, 0);
    ASSERT_FALSE(LiveCell(list, 99));
    // 61 seconds less 60 leaves one second, which reads "00:00" while the room is still listed.
    // The next minute's step is what takes it out.
    Pass(60);
    EXPECT_EQ(LiveCell(list, 1)->_timerText->GetText(), "00:00");
    Pass(60);
    EXPECT_FALSE(LiveCell(list, 1));
    const auto& live = *CachedDataRoomList::Instance().GetLiveRoomDataList();
    // Rooms 1 and 99 have both closed, so the 20 rooms become the 18 without a close time, and no
    // countdown is left behind.
    EXPECT_EQ(live.size(), 18u);
    for (const auto& room : live) EXPECT_NE(room->room_id(), 99u) << "closed out of view";
    EXPECT_EQ(list->Countdowns()->Count(), 0u);
}

TEST_F(RoomListTest, InSummerTimeACountdownShowsTheTimeLeftToTheClose) {
    // This replaces the fixture's zone, which has no summer time. The fixed clock has to be set
    // before MakeRoom runs, because MakeRoom adds the time left to the current time.
    engine::Clock::SetTimeZone("Europe/Berlin");
    engine::Clock::SetFixed(std::chrono::sys_days{std::chrono::year{2024} / 7 / 15} + hours(10));
    // Berlin is one hour further ahead of UTC in July than in winter. If that hour slipped into
    // the sum, room 1 would be off by 60 minutes, and room 2, with only 30 minutes left, could
    // count as closed and vanish.
    SetLive({MakeRoom(1, "1", hours(2) + minutes(30) + seconds(30)), MakeRoom(2, "1", minutes(30) + seconds(30))});
    const auto list = Open();
    Frames(2);
    ASSERT_TRUE(LiveCell(list, 1));
    ASSERT_TRUE(LiveCell(list, 2)) << "open for another half hour";
    EXPECT_EQ(LiveCell(list, 1)->_timerText->GetText(), "02:30");
    EXPECT_EQ(LiveCell(list, 2)->_timerText->GetText(), "00:30");
}

TEST_F(RoomListTest, ScrollingPooledCellsKeepsOneCountdownPerRoomWritingItsOwnText) {
    std::vector<std::shared_ptr<Room>> rooms;
    // Each room gets a different number of hours, so a label written by another room's countdown
    // can't match the expected text by chance.
    for (uint32_t id = 1; id <= 200; ++id) rooms.push_back(MakeRoom(id, "1", hours(id) + seconds(30)));
    SetLive(rooms);
    const auto list = Open();
    const float rowHeight =
        list->_LiveRoomchapterList->Rows().cellSize + list->_LiveRoomchapterList->Rows().spacing;
    // Going down in steps of two rows brings each room into view once, and coming back up to row
    // 80 binds many of them a second time. The count must still be 200, so binding again must not
    // add a second countdown for the same room.
    for (int row = 0; row <= 200; row += 2) ScrollTo(list->LRSV, row * rowHeight);
    for (int row = 200; row >= 80; row -= 2) ScrollTo(list->LRSV, row * rowHeight);
    EXPECT_EQ(list->Countdowns()->Count(), 200u);
    EXPECT_LT(list->_LiveRoomchapterList->Pool().size() + LiveCells(list).size(), 20u) << "cells are reused";
    Pass(60);
    for (const auto& cell : LiveCells(list)) {
        const uint32_t id = cell->Data().room->room_id();
        // A room with id hours and 30 seconds left has id - 1 hours, 59 minutes and 30 seconds
        // after one minute: room 85 reads "84:59". Hours below ten are padded, so room 10 would
        // read "09:59".
        EXPECT_EQ(cell->_timerText->GetText(), (id <= 10 ? "0" : "") + std::to_string(id - 1) + ":59") << id;
    }
}

TEST_F(RoomListTest, ACellBoundAgainHalfwayThroughAMinuteKeepsItsRoomOnTheFirstBeat) {
    // The 15 spare seconds make the beats visible. The time left drops below 59 minutes 75 seconds
    // after opening, which lies between the countdown's own beats at about 60 and 120 seconds.
    std::vector<std::shared_ptr<Room>> rooms{MakeRoom(1, "1", hours(1) + seconds(15))};
    for (uint32_t id = 2; id <= 20; ++id) rooms.push_back(MakeRoom(id));
    SetLive(rooms);
    const auto list = Open();
    const auto text = [&] { return LiveCell(list, 1)->_timerText->GetText(); };
    EXPECT_EQ(text(), "01:00");
    Pass(30);
    const UIListRows& rows = list->_LiveRoomchapterList->Rows();
    ScrollTo(list->LRSV, 19 * (rows.cellSize + rows.spacing));
    ASSERT_FALSE(LiveCell(list, 1));
    // Binding again writes the current time at once: 30 seconds in, 59:45 is left, so the label
    // reads "00:59" without waiting for a beat.
    ScrollTo(list->LRSV, 0);
    ASSERT_TRUE(LiveCell(list, 1));
    EXPECT_EQ(text(), "00:59") << "shown at once";
    Pass(30);
    EXPECT_EQ(text(), "00:59");
    // At 91 seconds 58:44 is left, yet the label keeps "00:59" because the last beat was at 60. A
    // beat counted from the second binding at 30 seconds would have come at 90 and shown "00:58".
    Pass(31);
    EXPECT_EQ(text(), "00:59") << "no second beat a minute after the binding";
    Pass(30);
    EXPECT_EQ(text(), "00:58");
    EXPECT_EQ(list->Countdowns()->Count(), 1u);
}

TEST_F(RoomListTest, ALockedRoomIgnoresTapsAnOpenOneOpensItsPageAndTheUnlockBlocksInput) {
    // One level above the player's is the lowest level that locks a room. The other room keeps
    // MakeRoom's default level 0, so it is open.
    const uint32_t above = UserData::Instance->Level() + 1;
    SetLive({MakeRoom(1, "0", {}, above), MakeRoom(kRoom)});
    const auto list = Open();
    const auto locked = LiveCell(list, 1);
    ASSERT_TRUE(locked);
    EXPECT_TRUE(Shown(locked->_unlock));
    EXPECT_FALSE(Shown(LiveCell(list, kRoom)->_unlock));
    // Calls the handler directly, so it is the handler itself that must refuse a locked room.
    locked->LiveRoomItem_Click();
    EXPECT_FALSE(Manager().GetUIWindow<Page>(Page::kWindowName));

    // Events queued while the window opened don't count, so the search below starts at this
    // position.
    const auto eventsBefore = QueuedEvents().size();
    Click(LiveCell(list, kRoom)->Object(), "Button");
    const auto page = Manager().GetUIWindow<Page>(Page::kWindowName);
    ASSERT_TRUE(page && page->mIsOpen);
    EXPECT_EQ(page->_roomId, kRoom);
    EXPECT_EQ(page->_showType, Page::ShowType::EnterRoom);
    const auto events = QueuedEvents();
    ASSERT_GT(events.size(), eventsBefore);
    EXPECT_TRUE(std::any_of(events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), events.end(),
                            [](const BiEventHome& event) {
                                return event.has_game_event() && event.game_event().game_event_type() ==
                                                                     BiEventHome::GAME_EVENT_FUNNEL_TAP_ROOM2;
                            }));
    Manager().CloseWindow(Page::kWindowName, true);

    // The player now reaches the level of a room being unlocked.
    CachedDataRoomList::Instance().SetListLockedRoomId();
    // The locked room ids are taken while the player is still below the level. Only then does the
    // bag bring the experience that lifts the player to `above`.
    game.User().OnBagReceived(
        WireBag{.exp = static_cast<uint32_t>(UserUtils::GetExpOfLevel(above))}.Shared());
    ASSERT_EQ(UserData::Instance->Level(), above);
    // The animation holds input off for the whole screen, and the lock stays visible until it
    // ends. It is still running after 1.4 seconds and over after 1.6, when input must be back on.
    locked->PlayUnLockAnim();
    EXPECT_TRUE(Shown(locked->_unlock));
    EXPECT_FALSE(engine::EventSystem::InputEnabled());
    Frames(1, 1.4f);
    EXPECT_FALSE(engine::EventSystem::InputEnabled());
    Frames(1, 0.2f);
    EXPECT_TRUE(engine::EventSystem::InputEnabled());
    EXPECT_FALSE(Shown(locked->_unlock));
}

TEST_F(RoomListTest, TheDownloadBarShowsTheRoomsLoadingStateWhileBound) {
    // The state is set before the cell exists, so binding reads it instead of hearing of a change.
    RoomLoadManager::Instance().GetOrAdd(2).SetLoadState(LOADSTATE::Loading);
    SetLive({MakeRoom(2), MakeRoom(localserver::GameFixture::kGuideRoomId)});
    const auto list = Open();
    const auto cell = LiveCell(list, 2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->loadText->GetText(), Localized("&key.UI_ROOM_STATUS_Downloaded")) << "bound in Loading";
    EXPECT_TRUE(Shown(cell->ObjSlider));
    // Setting the state it already has still reaches the bound cell, and the label changes from
    // the binding text to the loading text.
    RoomLoadManager::Instance().GetOrAdd(2).SetLoadState(LOADSTATE::Loading);
    EXPECT_EQ(cell->loadText->GetText(), Localized("&key.UI_ROOM_STATUS_Loading")) << "changed while bound";
    RoomLoadManager::Instance().GetOrAdd(2).SetLoadState(LOADSTATE::Loaded);
    EXPECT_FALSE(Shown(cell->ObjSlider));
    EXPECT_EQ(cell->loadText->GetText(), Localized("&key.UI_ROOM_STATUS_Downloaded"));
    // A state outside the known ones is rejected with an exception instead of being shown as some
    // default.
    EXPECT_THROW(cell->RoomLoadStateRefresh(static_cast<LOADSTATE>(7)), std::out_of_range);

    // Waits for at least one node request, so that the loop below has something to check.
    ASSERT_TRUE(PlayUntil([&] { return !session.Received<CRoomNode>().empty(); }));
    for (const CRoomNode& request : session.Received<CRoomNode>())
        EXPECT_NE(request.room_id(), localserver::GameFixture::kGuideRoomId)
            << "the tutorial room asks for no nodes";

    SetLive({});
    // Emptying the cache alone doesn't touch the cells. This call makes the list follow it, which
    // unbinds the cell and drops its listeners on the load state.
    list->ResetLiveRoomItemIfDel();
    EXPECT_EQ(RoomLoadManager::Instance().GetOrAdd(2).delegateLoadState.Count(), 0u)
        << "unbinding drops the listeners";
    EXPECT_EQ(RoomLoadManager::Instance().GetOrAdd(2).LoadFinish.Count(), 0u);
}

TEST_F(RoomListTest, APooledCellStartsFromTheTemplatesCostAndBadge) {
    auto costly = MakeRoom(1, "1", hours(3));
    Room::Cost& cost = *costly->add_room_cost();
    cost.set_cost_id(1002);
    cost.set_cost_num(250);
    SetLive({costly});
    const auto list = Open();
    const auto cell = LiveCell(list, 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->_roomCostValue->GetText(), "250");

    // The second room has no cost, no close time and an act type the cell doesn't know, so
    // anything left over from the first room would show.
    SetLive({MakeRoom(2, "7")});
    list->ResetLiveRoomItemIfDel();
    Frames(1);
    ASSERT_EQ(LiveCell(list, 2), cell) << "the same cell, rebound";
    EXPECT_EQ(cell->_roomCostValue->GetText(), "0");
    EXPECT_FALSE(ShownAt(cell, "RoomBonus")) << "an unknown act type keeps the template's badge";
    EXPECT_TRUE(Shown(cell->RoomNameObject()));
    EXPECT_EQ(cell->_timerText->GetText(), "") << "the old room's countdown no longer writes here";
    // A minute is long enough for the first room's countdown to beat once more, had it still held
    // this cell's label.
    Pass(60);
    EXPECT_EQ(cell->_timerText->GetText(), "");
}

TEST_F(RoomListTest, VotingAndPastCellsOpenTheirPagesAndAPastCellShowsOnlyItsRoomsScore) {
    GlobalData::g_ShowId = true;
    // The past room has to be on the server before the tab is tapped, since the tap is what
    // requests the list.
    session.Server().Rooms().AddPastRoom(player);
    const auto list = Open();
    Click(list->GetSceneObject(), "TopPageBtns/BtnPastRoom");
    ASSERT_TRUE(PlayUntil([&] { return !CellsOf<ChapterItemPastRoom>(list->_PastRoomchapterList).empty(); }));
    const auto past = CellsOf<ChapterItemPastRoom>(list->_PastRoomchapterList).front();
    EXPECT_FALSE(ShownAt(past, "RoomBonus/TimerGroup"));
    EXPECT_TRUE(Shown(past->_roomId->GetSceneObject()));
    EXPECT_EQ(past->_roomId->GetText(), std::to_string(localserver::GameFixture::kPastRoomId));
    EXPECT_EQ(past->_roomTxtKey->GetText(), Localized("&key.UI_ROOM_FINISHED_Result"));
    // The score comes with a reply of its own after the cell is bound, and the label is empty
    // until then.
    ASSERT_TRUE(PlayUntil([&] { return !past->_roomTxt->GetText().empty(); }));
    EXPECT_EQ(past->_roomTxt->GetText(), "4.75");

    // Rebound to a room without a design before the first reply: the first room's score never shows.
    const size_t asked = session.Received<CGetFinishedRecord>().size();
    const auto a = CachedDataRoomList::Instance().GetRoomData(localserver::GameFixture::kPastRoomId);
    list->_PastRoomchapterList->SetDatas(std::vector<ChapterData>{{a, ChapterListType::PastRoom}});
    Frames(1);
    list->_PastRoomchapterList->SetDatas(std::vector<ChapterData>{{MakeRoom(77), ChapterListType::PastRoom}});
    Frames(1);
    ASSERT_EQ(CellsOf<ChapterItemPastRoom>(list->_PastRoomchapterList).front(), past);
    // Both bindings send a request, so two more arrive. The frames that follow give the replies
    // time to come in, and the one for the first room must be ignored because the cell now holds
    // room 77.
    ASSERT_TRUE(PlayUntil([&] { return session.Received<CGetFinishedRecord>().size() == asked + 2; }));
    Frames(5, 0.1f);
    EXPECT_EQ(past->_roomTxt->GetText(), "") << "room 77 has no design";

    list->_PastRoomchapterList->SetDatas(std::vector<ChapterData>{{a, ChapterListType::PastRoom}});
    Frames(1);
    ASSERT_TRUE(engine::EventSystem::Click(past->Object()));
    const auto pastPage =
        Manager().GetUIWindow<UIPastRoomDetailedMsgPageController>("UIPastRoomDetailedMsgPage");
    ASSERT_TRUE(pastPage && pastPage->mIsOpen);
    EXPECT_EQ(pastPage->_tableRoom, a) << "opened with the room id";
    Manager().CloseWindow("UIPastRoomDetailedMsgPage", true);

    Click(list->GetSceneObject(), "TopPageBtns/BtnVotingRoom");
    // The empty text shows that the server's reply has been handled. Setting the data by hand
    // before that would let the reply replace it.
    ASSERT_TRUE(PlayUntil([&] { return Shown(list->NoneText->GetSceneObject()); }));
    list->_VoteRoomchapterList->SetDatas(
        std::vector<ChapterData>{{MakeRoom(kRoom, "1"), ChapterListType::VotingRoom}});
    Frames(1);
    const auto votes = CellsOf<ChapterItemVoteRoom>(list->_VoteRoomchapterList);
    ASSERT_FALSE(votes.empty());
    EXPECT_FALSE(ShownAt(votes.front(), "RoomBonus/TimerGroup"));
    EXPECT_TRUE(Shown(votes.front()->_roomId->GetSceneObject()));
    votes.front()->VotingRoomItem_Click();
    const auto page = Manager().GetUIWindow<Page>(Page::kWindowName);
    ASSERT_TRUE(page && page->mIsOpen);
    EXPECT_EQ(page->_showType, Page::ShowType::Vote);
}

TEST(ChapterItemPastRoomScore, RoundsHalvesToEvenWithTwoDecimals) {
    // 3.125 and 3.375 are exact in binary, so they are true halves: 3.125 goes down to the even
    // 3.12 and 3.375 up to the even 3.38. Rounding halves up would give 3.13 for the first.
    for (const auto& [score, text] : std::vector<std::pair<float, std::string>>{
             {3.14159f, "3.14"}, {4.0f, "4.00"}, {3.125f, "3.12"}, {3.375f, "3.38"}, {0.0f, "0.00"}}) {
        EXPECT_EQ(ChapterItemPastRoom::ScoreText(score), text) << score;
    }
}

}  // namespace
