/*
 * Plays user input on the decorating screen: taps on items, bubbles and empty space, the submit
 * buttons, the bubbles' jumping, the eye toggle and the ways of leaving. A test enters a room,
 * places items through the room model and then compares the screen's fields, the requests the
 * server received or the queued events. Input and node changes take effect over frames, so the
 * helpers play one after acting. Closed windows are destroyed in a later frame too, which is why
 * tests play on before expecting `screen` to be empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DecoratingScreenFixture.h"
#include "assets/LocaleConfigManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransformUtility.h"
#include "ui/lobby/UILobbyTopController.h"
#include "ui/dialogs/UIMsgBoxController.h"

namespace {

// Taps at screen points of the room picture.
class DecoratingTapTest : public DecoratingScreenTest {
protected:
    // Taps the item placed on the node, at its node's screen position.
    void TapItemOn(int32_t nodeId) {
        engine::EventSystem::Click(glm::vec2(room.GetRoomNodeScreenPos(nodeId)));
        Frames(1);
    }
    void TapEmptySpace() {
        // The point is 4 pixels in from the left and top edges, with y counted from the bottom of
        // the screen. It lies on the room picture but away from the items.
        engine::EventSystem::Click(glm::vec2(4, engine::Screen::height() - 4));
        Frames(1);
    }
    void TapBubble(int32_t nodeId) {
        // Clicks the button object itself, so nothing drawn over the bubble can take the tap. A
        // failed ASSERT leaves this helper but not the calling test.
        ASSERT_TRUE(engine::EventSystem::Click(BubbleOf(nodeId).Button()->GetSceneObject()));
        Frames(1);
    }
    bool PickerShown() const { return Shown(screen->SelectUI); }
    bool TaskPanelShown() const { return Shown(screen->_msgUI); }
};

TEST_F(DecoratingTapTest, TappingAnItemTwiceInARowRemovesIt) {
    Enter();
    Place(kLeftNode, kA);
    Place(kRightNode, kB);

    TapItemOn(kLeftNode);
    EXPECT_EQ(screen->_selectedNodeId, kLeftNode);
    EXPECT_TRUE(PickerShown());
    EXPECT_FALSE(TaskPanelShown());
    EXPECT_EQ(screen->_setChangeShopOrBag->_itemId, kA) << "the picker marks the tapped item";

    // The second tap in a row on the same item removes it. The selection stays on the node, so the
    // picker remains open with no item marked.
    TapItemOn(kLeftNode);
    EXPECT_EQ(room.GetItem(kLeftNode), nullptr);
    EXPECT_TRUE(PickerShown()) << "left open on the empty node";
    EXPECT_EQ(screen->_setChangeShopOrBag->_itemId, 0);
}

TEST_F(DecoratingTapTest, OnlyConsecutiveTapsOnOneItemRemoveItAndBubbleTapsDoNotBreakTheRun) {
    Enter();
    Place(kLeftNode, kA);
    Place(kRightNode, kB);

    TapItemOn(kLeftNode);
    TapItemOn(kRightNode);
    TapItemOn(kLeftNode);
    EXPECT_NE(room.GetItem(kLeftNode), nullptr) << "A, B, A removes nothing";
    EXPECT_EQ(screen->_selectedNodeId, kLeftNode);

    // The last item tap was on the left node, so the run stands at one. The bubble tap selects
    // another node without resetting it, and the next tap on the item completes the pair.
    TapBubble(kStoolNode);
    TapItemOn(kLeftNode);
    EXPECT_EQ(room.GetItem(kLeftNode), nullptr) << "A, a bubble, A removes A";
}

TEST_F(DecoratingTapTest, EmptySpaceShowsTheTaskPanelAndATapOutsideThePictureDoesNothing) {
    Enter();
    Place(kLeftNode, kA);
    TapItemOn(kLeftNode);
    ASSERT_TRUE(PickerShown());

    // A point 4 pixels above the bottom edge lies below the picture. Such a tap must leave the
    // selection alone, whereas empty space inside the picture clears it.
    engine::EventSystem::Click(glm::vec2(engine::Screen::width() / 2, 4));
    Frames(1);
    EXPECT_TRUE(PickerShown()) << "a tap outside the room picture";
    EXPECT_NE(screen->_selectedItemUnitId, 0);

    TapEmptySpace();
    EXPECT_FALSE(PickerShown());
    EXPECT_TRUE(TaskPanelShown());
    EXPECT_EQ(screen->_selectedNodeId, 0);
    EXPECT_EQ(screen->_selectedItemUnitId, 0);
}

TEST_F(DecoratingTapTest, ATappedBubbleLooksSelectedUntilAnotherNodeIsChosen) {
    Enter();
    // Reads the sprite's name afresh at each call, and gives an empty text when the image has no
    // sprite. Unselected, the necessary left node is blue and the optional stool node purple.
    const auto look = [&](int32_t nodeId) {
        const auto image = BubbleOf(nodeId).Button()->GetSceneObject()->GetComponent<engine::Image>();
        return image->GetSprite() ? image->GetSprite()->Name() : "";
    };
    TapBubble(kLeftNode);
    EXPECT_EQ(look(kLeftNode), "ui_inroom_btn_bg_click");
    EXPECT_EQ(screen->_selectedNodeId, kLeftNode);
    EXPECT_TRUE(PickerShown());

    TapBubble(kStoolNode);
    EXPECT_EQ(look(kLeftNode), "ui_inroom_btn_bg_blue");
    EXPECT_EQ(look(kStoolNode), "ui_inroom_btn_bg_click");
    TapBubble(kLeftNode);
    EXPECT_EQ(look(kStoolNode), "ui_inroom_btn_bg_purple");
}

TEST_F(DecoratingScreenTest, TaskPanelShowsTheSubmitButtonsOnceEveryNecessaryNodeIsFilled) {
    // The goal line is compared as finished text below, so the localisation table has to be loaded
    // before the screen is entered.
    ASSERT_TRUE(LocaleConfigManager::Registered().InitLocaleConfig());
    Enter();
    // Finds the row again on each call, so it reads the text as it stands at that moment.
    // GetChild(1) is the second row of the goals grid.
    const auto line = [&] {
        return Child(Bottom("SpriteSelect/MsgUI/GoalsGrid"))
            ->GetTransform()
            ->GetChild(1)
            ->Find("MsgTxt1")
            ->GetSceneObject()
            ->GetComponent<engine::Text>()
            ->GetText();
    };
    EXPECT_FALSE(Shown(screen->_goCommit));
    EXPECT_TRUE(Shown(screen->_goTips));
    // Nodes 1401, 1402 and 1403 are the room's three necessary ones, so the third placement
    // completes the goal. The optional 1404 and 1405 stay empty, which shows that they do not hold
    // the buttons back in this room.
    Place(kTableNode, kTable);
    Place(kLeftNode, kA);
    Place(kRightNode, kB);
    EXPECT_TRUE(Shown(screen->_goCommit));
    EXPECT_TRUE(Shown(screen->_goCommit2));
    EXPECT_FALSE(Shown(screen->_goTips));
    EXPECT_EQ(line(), "Required items 3/3");
    EXPECT_TRUE(screen->_animCommit2->IsPlaying());

    Remove(kRightNode);
    EXPECT_FALSE(Shown(screen->_goCommit));
    EXPECT_FALSE(Shown(screen->_goCommit2));
    EXPECT_TRUE(Shown(screen->_goTips));
}

TEST_F(DecoratingScreenTest, InTheSecondTutorialRoomThePickersSubmitWaitsForEveryOptionalNode) {
    // The room's necessary node 1 and an optional node on the stool.
    auto nodes = std::make_shared<google::protobuf::RepeatedPtrField<RoomNode>>();
    RoomNode& stool = *nodes->Add();
    stool.set_room_id(kGuideRoom2);
    stool.set_node_id(2);
    stool.set_node_name("node_stool");
    stool.set_node_type(2);
    stool.set_node_item_type(kType);
    // The nodes have to be known before Enter loads the room and opens the screen over it.
    room.S2C_OnRoomNodeCfg(nodes);
    Enter(kGuideRoom2);
    Place(kNode, kA);
    // With the necessary node filled the task panel's button appears, but the picker's waits for
    // the stool too. In room 14 both come together.
    EXPECT_TRUE(Shown(screen->_goCommit));
    EXPECT_FALSE(Shown(screen->_goCommit2));
    Place(2, kB);
    EXPECT_TRUE(Shown(screen->_goCommit2));
}

// Jumps: with nodes 1402 and 1403 empty (necessary) and 1404, 1405 empty (optional).
class DecoratingJumpTest : public DecoratingScreenTest {
protected:
    // The table is placed first because node 1405 is on its top, so its bubble can take part in
    // the jumps.
    DecoratingJumpTest() {
        Enter();
        Place(kTableNode, kTable);
    }
    // The nodes whose bubble jumps in each frame of the next `frames`.
    std::vector<int32_t> JumpsOver(int frames) {
        std::vector<int32_t> jumped;
        for (int frame = 0; frame < frames; ++frame) {
            Frames(1);
            for (const int32_t nodeId : BubbleNodes()) {
                if (BubbleOf(nodeId).GetSceneObject()->GetComponent<engine::Animator>()->GetBool("Jump")) {
                    jumped.push_back(nodeId);
                }
            }
        }
        return jumped;
    }
    // One frame that lasts 8 seconds carries the screen's timer over its full interval.
    void WaitForSweep() { Frames(1, 8.0f); }
};

TEST_F(DecoratingJumpTest, EveryEightSecondsOnlyTheNecessaryBubblesJumpOneAtATime) {
    EXPECT_TRUE(JumpsOver(10).empty());
    WaitForSweep();
    const std::vector<int32_t> jumped = JumpsOver(12);
    EXPECT_EQ(jumped, (std::vector<int32_t>{kLeftNode, kRightNode})) << "each reset a frame later";

    // With the necessary nodes filled, the next sweep turns to the optional ones, the stool and
    // the table's top.
    Place(kLeftNode, kA);
    Place(kRightNode, kB);
    WaitForSweep();
    EXPECT_EQ(JumpsOver(12), (std::vector<int32_t>{kStoolNode, kTopNode}));
}

TEST_F(DecoratingJumpTest, OpeningThePickerRestartsTheCountAndAShownGuideStopsTheSweep) {
    // 7 + 2 = 9 seconds pass in total, which would bring on a sweep if the count ran on. Opening
    // the picker restarts it, so only the 2 seconds and the sampled frames count.
    Frames(1, 7.0f);
    ASSERT_TRUE(engine::EventSystem::Click(BubbleOf(kLeftNode).Button()->GetSceneObject()));
    Frames(1, 2.0f);
    EXPECT_TRUE(JumpsOver(8).empty()) << "8 s count from the picker's opening";

    guide._guideId = 8000;
    WaitForSweep();
    EXPECT_TRUE(JumpsOver(12).empty());
    // Clears the guide again, so that the id set for this test does not outlast it.
    guide._guideId = 0;
}

TEST_F(DecoratingScreenTest, EyeToggleHidesAndShowsTheMarkersReportingEachPreview) {
    Enter();
    Place(kTableNode, kTable);
    const auto toggle = Child("ToggleEyes")->GetComponent<engine::Toggle>();
    // On means hidden: the toggle covers the markers when set and brings them back when cleared.
    // Both changes report a preview, and with only the table placed each counts one necessary and
    // no optional node.
    toggle->SetIsOn(true);
    EXPECT_FALSE(Shown(screen->_goFloat));
    toggle->SetIsOn(false);
    EXPECT_TRUE(Shown(screen->_goFloat));

    const auto previews = RoomActions(BiEventHome::ROOM_PREVIEW);
    ASSERT_EQ(previews.size(), 2u);
    for (const BiEventHome& event : previews) {
        EXPECT_EQ(event.room().room_id(), kDecoRoom);
        EXPECT_EQ(event.room().mandatory_complete(), 1u);
        EXPECT_EQ(event.room().optional_complete(), 0u);
        EXPECT_TRUE(event.room().in_room());
    }
}

TEST_F(DecoratingScreenTest, GivingUpSavesTheRoomAndBringsTheLobbyBack) {
    Enter();
    Place(kTableNode, kTable);
    screen->GiveUp();
    Frames(1);
    EXPECT_FALSE(screen);
    EXPECT_EQ(RoomActions(BiEventHome::ROOM_EXIT).size(), 1u);
    EXPECT_TRUE(Manager().GetOpenedWindow<UILobbyTopController>());
    const auto bottom = Manager().GetOpenedWindow<UILobbyBottomController>();
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->_lobbyBottomChild, UILobbyBottomController::LOBBYBOTTOMCHILD::LobbyUI);
    EXPECT_EQ(room.GetCurrentRoomId(), kDecoRoom) << "the room stays loaded";
    // The save travels to the local server over several frames, so the test plays until it has
    // arrived before reading it. It must hold the table and nothing else.
    ASSERT_TRUE(PlayUntil([&] { return !session.Received<CSaveRoom>().empty(); }));
    const CSaveRoom save = session.Received<CSaveRoom>().front();
    EXPECT_EQ(save.room_data().room_id(), kDecoRoom);
    ASSERT_EQ(save.room_data().room_items_size(), 1);
    EXPECT_EQ(save.room_data().room_items(0).item_id(), static_cast<uint32_t>(kTable));
}

// The top bar stays over the screen on the picture's top rows, however late the screen was made.
TEST_F(DecoratingScreenTest, TheTopBarsBackButtonOverThePictureTakesTheTapAndGivesUp) {
    UILobbyTopController::InstallHooks();
    Manager().OpenWindow(UILobbyTopController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::MainTopBar);
    Enter();
    Place(kTableNode, kTable);
    const auto top = Manager().GetOpenedWindow<UILobbyTopController>();
    ASSERT_TRUE(top && Shown(top->BtnBack));
    const engine::Ref<engine::RectTransform> back = engine::RectTransform::Of(top->BtnBack);
    const std::vector<glm::vec2> points = ScreenPointsIn(*back, 4);
    ASSERT_FALSE(points.empty()) << "the back button is on the screen";
    const glm::vec2 point = points.front();
    // A precondition of the test: if the picture did not reach under the button, the tap could not
    // show which of the two takes it.
    EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(
        *engine::RectTransform::Of(screen->_roomImg->GetSceneObject()), point))
        << "the picture lies under the button";

    // Clicks a screen point, not the button object, so that the event system has to decide what
    // lies on top.
    EXPECT_TRUE(engine::EventSystem::Click(point));
    Frames(1);
    EXPECT_FALSE(screen) << "the back button gave up the room";
    EXPECT_TRUE(PlayUntil([&] { return !session.Received<CSaveRoom>().empty(); }));
    UILobbyTopController::UninstallHooks();
}

// As the commit-result panel leaves: the room unloads and the screen closes in one frame, and the room's
// node changes arrive while the closed screen waits for its destruction at the end of the frame.
TEST_F(DecoratingScreenTest, AClosedScreenNoLongerFollowsTheUnloadedRoom) {
    Enter();
    Place(kTableNode, kTable);
    Place(kLeftNode, kB);
    // Drops what entering and placing have logged, so that the count below covers the closing
    // alone.
    CapturedLog().Clear();
    room.UnloadCurrentRoom();
    screen->ExitHome();
    // Hands over the node changes before the next frame destroys the screen. This is the moment at
    // which a screen still listening would react to a room that is already unloaded.
    room.Update(0);
    Frames(1);
    EXPECT_FALSE(screen);
    // GoogleTest evaluates the streamed text only when the check fails, so front() is not reached
    // with an empty log on success.
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0) << CapturedLog().Lines().front().text;
}

}  // namespace

namespace {

TEST_F(DecoratingScreenTest, EachEntryCountsInTheSaveAndIsReportedWithTheNewCount) {
    Enter();
    screen->GiveUp();
    // Lets the first screen go before the room is entered again, so that the second entry opens a
    // new one.
    Frames(1);
    Enter();
    const auto entries = RoomActions(BiEventHome::ROOM_ENTER);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].room().enter_time(), 1u);
    EXPECT_EQ(entries[1].room().enter_time(), 2u);
    const std::vector<std::string> events = GameEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "GAME_EVENT_FUNNEL_ENTER_ROOM2 GAME_POSITION_NONE"), 2);
}

}  // namespace
