/*
 * Opens the debug panel over small command tables and checks what its buttons build, send and
 * print. A table row goes into a group, the group's button fills the second list, and running a
 * row either sends a server command or calls a named client command, with the outcome read from
 * the console text, the session's received messages or the log. The tests also cover button reuse,
 * closing the window and the shipped table. Global values that a test changes are put back at its
 * end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DebugPanelFixture.h"
#include "assets/tables/TableManager.h"
#include "devtools/debug/DebugCmdExecute.h"
#include "framework/GlobalData.h"
#include "framework/text/NumberParser.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/player/UserUtils.h"
#include "home/home_api.pb.h"

namespace {

using DebugPanelTest = DebugPanelFixture;

TEST_F(DebugPanelTest, GroupsAreOrderedByOrdinalNameAndRowsKeepTableOrder) {
    UseRows({Row(1, "b", "GetBagAll"), Row(2, "a", "GetBagAll"), Row(3, "B", "GetBagAll"), Row(4, "b", "ShowOrHideID"),
             Row(5, "b", "ResetAds")});
    const auto panel = OpenPanel();
    // Ordinal order compares character codes, so B (66) comes before a (97) and b (98). The three
    // groups come from five rows, since the rows named b share one button.
    EXPECT_EQ(Labels(panel->_level1Buttons), (std::vector<std::string>{"B", "a", "b"}));
    EXPECT_FALSE(panel->_level2Area->ActiveSelf()) << "hidden until a group is chosen";

    RunRow(panel, "b", 0);
    EXPECT_TRUE(panel->_level2Area->ActiveSelf());
    // A row's label is its group name followed by its id, so the b rows with ids 1, 4 and 5 give
    // b1, b4 and b5 although other groups lie between them.
    EXPECT_EQ(Labels(panel->_level2Buttons), (std::vector<std::string>{"b1", "b4", "b5"}));
}

TEST_F(DebugPanelTest, RebuildingReusesButtonsAndTrimsTheRest) {
    UseRows({Row(1, "x", "GetBagAll"), Row(2, "x", "GetBagAll"), Row(3, "x", "GetBagAll"), Row(4, "y", "GetBagAll")});
    const auto panel = OpenPanel();
    // Rows are added beside their hidden template, so a child count of this parent is the number
    // of rows plus one.
    const auto content = panel->_level2ButtonTemplate->GetTransform()->Parent();

    ClickButton(panel->_level1Buttons, 0);
    const engine::Ref<engine::SceneObject> first = panel->_level2Buttons[0]->GetSceneObject();
    ClickButton(panel->_level1Buttons, 1);
    // Children are counted after a frame has passed, so that the trimmed buttons have left the
    // parent by then.
    Frames(1);
    ASSERT_EQ(panel->_level2Buttons.size(), 1u);
    EXPECT_EQ(panel->_level2Buttons[0]->GetSceneObject(), first) << "reused";
    EXPECT_EQ(content->ChildCount(), 2) << "the hidden template and one row";
    ClickButton(panel->_level1Buttons, 0);
    Frames(1);
    // Group x has three rows, which with the template make four children. The first list holds its
    // template and the groups x and y, so three.
    EXPECT_EQ(content->ChildCount(), 4);
    EXPECT_EQ(panel->_level1ButtonTemplate->GetTransform()->Parent()->ChildCount(), 3);

    panel->_ReBuildButtons();
    Frames(1);
    EXPECT_EQ(panel->_level1ButtonTemplate->GetTransform()->Parent()->ChildCount(), 3) << "no button added twice";

    // One click after a rebuild runs one row: every earlier listener was removed.
    ClickButton(panel->_level2Buttons, 0);
    EXPECT_EQ(Console(panel), "\n1 client method [GetBagAll] called");
}

TEST_F(DebugPanelTest, ServerRowsSendTheFirstValueAsItsUnsignedImage) {
    // A numeric name makes this a server row, and the closing 1 makes it ask for one typed value
    // before it sends.
    UseRows({Row(7, "Server", "104", 0, 1)});
    const auto panel = OpenPanel();

    RunRow(panel, "Server", 0);
    EXPECT_EQ(Console(panel), "\n1 server cmd [104][0] need to input [1] args");
    // Text that is no number counts as a missing value: the row prints the same request for input
    // and sends nothing.
    RunRow(panel, "Server", 0, "abc");
    EXPECT_EQ(session.Received<CDebug>().size(), 0u) << "nothing sent without a value";

    // The bag may have been fetched before this point, so the wait below looks for a growth of the
    // count and not for a fixed number.
    const std::size_t bagsBefore = session.Received<CGetBag>().size();
    RunRow(panel, "Server", 0, "3");
    ASSERT_TRUE(PlayUntil([&] { return session.Received<CGetBag>().size() > bagsBefore; })) << "the bag is fetched again";
    // The message field is unsigned, so -1 travels as 2^32 - 1 = 4294967295 and is not refused.
    RunRow(panel, "Server", 0, "-1");
    ASSERT_TRUE(PlayUntil([&] { return session.Received<CDebug>().size() == 2; }));
    EXPECT_EQ(session.Received<CDebug>()[0].id(), 104u);
    EXPECT_EQ(session.Received<CDebug>()[0].value(), 3u);
    EXPECT_EQ(session.Received<CDebug>()[1].value(), 4294967295u);
    // Refused runs take a console number too, so the two requests for input are 1 and 2 and the
    // two sends are 3 and 4.
    EXPECT_EQ(Console(panel), "\n1 server cmd [104][0] need to input [1] args"
                              "\n2 server cmd [104][0] need to input [1] args"
                              "\n3 server cmd [104][0] sent"
                              "\n4 server cmd [104][0] sent");
}

TEST_F(DebugPanelTest, ClientRowsCallTheNamedCommandWithTheValuesTheRowGives) {
    // The name 0 parses as a number but is no server id, so it is looked up as a client command
    // and fails like any unknown name.
    UseRows({Row(1, "c", "0"), Row(2, "c", "NoSuchCommand"), Row(3, "c", "LevelUp", 5), Row(4, "c", "LevelUp", 0, 1),
             Row(5, "c", "ShowOrHideID")});
    const auto panel = OpenPanel();

    RunRow(panel, "c", 0);
    RunRow(panel, "c", 1);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "No Debug Function found, cmd(1), function name = 0"));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error,
                                       "No Debug Function found, cmd(2), function name = NoSuchCommand"));
    EXPECT_EQ(Console(panel), "") << "no console line for an unknown name";

    // The level is read before the row runs, because the expected experience is worked out from
    // the level at that moment.
    const uint32_t level = game.User().Level();
    RunRow(panel, "c", 2);
    // The typed text has a digit in it but does not parse as a whole, so the row asks for input.
    // The single message awaited below therefore comes from the row with the fixed 5.
    RunRow(panel, "c", 3, " 2x");
    // The flag is global and outlives the test, so its value is kept here and written back once
    // the toggle has been seen.
    const bool shown = GlobalData::g_ShowId;
    RunRow(panel, "c", 4);
    EXPECT_NE(GlobalData::g_ShowId, shown);
    GlobalData::g_ShowId = shown;
    ASSERT_TRUE(PlayUntil([&] { return session.Received<CDebug>().size() == 1; }));
    // The command sends the experience of the target level, not the level itself. The target stops
    // at the highest level, so a user within five levels of it still gets a valid value.
    EXPECT_EQ(session.Received<CDebug>()[0].value(),
              UserUtils::GetExpOfLevel(std::min(level + 5, UserUtils::GetMaxLevel())))
        << "Param1 5 is passed";
    EXPECT_EQ(Console(panel), "\n1 client method [LevelUp] called"
                              "\n2 [LevelUp] need to input [1] args"
                              "\n3 client method [ShowOrHideID] called");
}

TEST_F(DebugPanelTest, ALevelUpRowRebuildsTheLevelLockedRoomsWhileItsGroupIsBuilt) {
    auto rooms = std::make_shared<CachedDataRoomList::RoomList>();
    rooms->push_back(std::make_shared<Room>());
    rooms->back()->set_room_id(31);
    rooms->back()->set_room_level(99);
    CachedDataRoomList::Instance().SetListRoomData<CListRoom>(rooms);
    UseRows({Row(1, "L", "LevelUp", 1), Row(2, "M", "GetBagAll")});
    const auto panel = OpenPanel();

    // Building and running another group leaves the locked list empty, which shows that the change
    // below comes from the group holding the LevelUp row.
    RunRow(panel, "M", 0);
    EXPECT_TRUE(CachedDataRoomList::Instance().ListLockedRoomId().empty());
    // Only the group button is clicked here; no LevelUp row runs. Building the row is enough to
    // put room 31, with its level of 99, on the locked list.
    ClickButton(panel->_level1Buttons, 0);
    EXPECT_EQ(CachedDataRoomList::Instance().ListLockedRoomId(), std::vector<uint32_t>{31});
    // The room list is shared by the whole process, so it is dropped first and the locked list is
    // then rebuilt from nothing for the tests that follow.
    CachedDataRoomList::Instance().SetListRoomData<CListRoom>(nullptr);
    CachedDataRoomList::Instance().SetListLockedRoomId();
}

TEST_F(DebugPanelTest, TheTemplateHoldsThePanelsPartsAndTheCloseButtonDestroysTheWindow) {
    ExpectTemplateHolds(UIDebugPanelController::kWindowName,
                        {"ButtonList/Scroll View1/Viewport/Content/Button/Text",
                         "ButtonList/Scroll View2/Viewport/Content/Button/Text", "ButtonList/Scroll View2/InputField1",
                         "ButtonList/Scroll View2/InputField2", "Console/Text", "ButtonClose"});
    const auto panel = OpenPanel();
    EXPECT_EQ(panel->uiWindowLayer, UIWindowLayer::Tips);
    Click(panel->GetSceneObject(), "ButtonClose");
    // The window is gone after one frame, at which point the reference held here tests false and
    // the manager no longer finds it.
    Frames(1);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(Manager().GetOpenedWindow<UIDebugPanelController>());
}

TEST_F(DebugPanelTest, TheShippedTableNamesOnlyKnownCommandsAndCoversEachOnce) {
    const std::vector<TableDebug_Command> rows = MirelSDK::TableManager::Instance()->GetTable<TableDebug_Command>();
    std::vector<std::string> clientNames;
    std::vector<uint32_t> serverIds;
    for (const TableDebug_Command& row : rows) {
        // A row counts as a server command only when its name parses to a number other than 0; the
        // rest must be known client commands.
        if (const std::optional<uint32_t> id = NumberParser::ParseUInt32(row.CallIdOrName); id && *id != 0) {
            serverIds.push_back(*id);
        } else {
            EXPECT_TRUE(DebugCmdExecute::Find(row.CallIdOrName)) << row.CallIdOrName;
            // Client names are gathered without repeats, so several rows may share a command.
            // Server ids keep table order and repeats, so a second row for the same id would break
            // the comparison below.
            if (std::ranges::find(clientNames, row.CallIdOrName) == clientNames.end())
                clientNames.push_back(row.CallIdOrName);
        }
    }
    EXPECT_EQ(clientNames.size(), 27u);
    EXPECT_EQ(serverIds, (std::vector<uint32_t>{DebugCmdExecute::kSetExperienceCmd, DebugCmdExecute::kFinishVotingCmd}));

    const auto panel = OpenPanel();
    // Opening the panel builds its groups from the shipped rows, and that must not log an error.
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

}  // namespace
