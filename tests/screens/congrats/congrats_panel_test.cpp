/*
 * Drives the commit-result panel from a successful commit to its closing, and checks its bubbles,
 * experience bar, rewards, buttons and tablet layout. A test gets its panel in one of two ways:
 * CommitThroughThePage plays the whole path through the room page and the local server, while
 * OpenOver hands the room a ready-made reply. Both end in the commit callback that the fixture
 * registers, which opens the window. The starting experience is static state that has to be kept
 * before the reply arrives, so the fixture forgets it before and after a test. Time advances
 * through Frames and PlayUntil.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/room/RoomView.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "screens/congrats/UICongratsPanelController.h"
#include "screens/roompage/CommitStartingExp.h"
#include "screens/roompage/RoomPageFixture.h"

namespace {

using Panel = UICongratsPanelController;

// The commit-result panel over the shipped template, opened as the UI subsystem opens it when a commit
// of the loaded room succeeds. Room 12's nodes 1 (the table's), 2 (on the table's top) and 3 (the stool's)
// take the fixture's table (experience 10) and vase (20); the player starts at 80 experience, level 1 of
// the shipped levels (2 begins at 100, 3 at 300).
class CongratsPanelTest : public RoomPageTest {
protected:
    // Sets up what a commit needs before any test body runs: no starting experience left from an
    // earlier test, the two goods in the item cache, the nodes of both rooms, and the callback
    // that opens the panel.
    CongratsPanelTest() {
        CommitStartingExp::Forget();
        for (const uint32_t id : {GameFixture::kTableItemId, GameFixture::kVaseItemId}) {
            auto item = std::make_shared<Item>(GameFixture::FindItem(id).value());
            CachedItemData::Instance().CacheGoods(static_cast<int32_t>(id), std::make_shared<::Goods>(item));
        }
        // Both rooms get the same three nodes, so the tutorial room can be tested with the same
        // node numbers as the ordinary one.
        for (const uint32_t roomId : {kRoom, kGuideRoom}) {
            auto nodes = std::make_shared<google::protobuf::RepeatedPtrField<RoomNode>>();
            const std::vector<std::pair<uint32_t, const char*>> rows{
                {1, "node_table"}, {2, "table_top"}, {3, "node_stool"}};
            for (const auto& [id, name] : rows) {
                RoomNode& node = *nodes->Add();
                node.set_room_id(roomId);
                node.set_node_id(id);
                node.set_node_name(name);
                node.set_node_type(id == 1 ? 1 : 2);
                node.set_node_item_type(3);
                // Node 2 hangs on node 1, as the table's top exists only with a table; 0 means
                // that a node hangs on nothing.
                node.set_node_after_id(id == 2 ? 1 : 0);
            }
            room.S2C_OnRoomNodeCfg(nodes);
        }
        commitToken = room.AddOnRoomCommit([] {
            Manager().OpenWindow(Panel::kWindowName, UIWindowType::PopupTip, UIWindowLayer::TipsHasGuide);
        });
    }
    // The callback opens a window through the manager, so it must not stay registered once the
    // test is over. The starting experience is static and would otherwise reach the next test.
    ~CongratsPanelTest() override {
        room.RemoveOnRoomCommit(commitToken);
        CommitStartingExp::Forget();
    }

    // The player's bag on both sides: `exp` experience, a table and two vases.
    void PlayerAt(uint32_t exp) {
        // Starts from the bag the server already holds, so fields not set here keep their values.
        // The item keys are the ids of the table (100) and the vase (200) as text.
        Bag bag = session.Server().Bags().BagOf(player);
        bag.set_exp(exp);
        bag.set_energy(30);
        (*bag.mutable_items())["100"] = 1;
        (*bag.mutable_items())["200"] = 2;
        session.Server().Bags().SetBag(player, bag);
        // SetBag changes the server's side alone. Asking for the bag and playing until the answer
        // comes brings the client to the same figures before the test commits.
        bool answered = false;
        ServerCMD::GetBagAll([&](const std::any&) { answered = true; });
        ASSERT_TRUE(PlayUntil([&] { return answered; }));
    }
    // The server checks a commit against the room's nodes: it is given the nodes this test fills.
    void GiveTheServerTheNodes(uint32_t roomId, const std::vector<std::pair<int32_t, int32_t>>& items) {
        std::vector<RoomNode> nodes;
        for (const auto& [node, item] : items) {
            nodes.emplace_back();
            nodes.back().set_node_id(static_cast<uint32_t>(node));
            nodes.back().set_room_id(roomId);
        }
        Room record;
        record.set_room_id(roomId);
        session.Server().Rooms().AddLiveRoom(player, record, nodes);
    }
    // The loaded room with the items on their nodes, committed through the room page.
    engine::Ref<Panel> CommitThroughThePage(uint32_t roomId,
                                            const std::vector<std::pair<int32_t, int32_t>>& items) {
        // Uses EXPECT rather than ASSERT because GoogleTest's ASSERT macros return without a value
        // and so need a void function. After a failure the caller may receive an empty reference,
        // which is why the tests assert the panel.
        EXPECT_TRUE(Load(roomId));
        GiveTheServerTheNodes(roomId, items);
        for (const auto& [node, item] : items) {
            room.AddItem(node, item);
            // Waiting inside the loop lets one item finish before the next is added. A table on
            // node 1 is therefore ready before a vase goes on its top at node 2, so list a base
            // node ahead of the nodes that hang on it.
            EXPECT_TRUE(PlayUntil([&] { return room.IsCurrentRoomReady(true); }));
        }
        const auto page = Show(roomId, ShowType::CommitRoom);
        EXPECT_TRUE(engine::EventSystem::Click(page->BtnGo));
        EXPECT_TRUE(PlayUntil([] { return static_cast<bool>(OpenPanel()); }));
        return OpenPanel();
    }
    // The panel over a commit reply for the room with `gain` experience and no items, the player at
    // `exp` before it.
    engine::Ref<Panel> OpenOver(uint32_t roomId, uint32_t exp, uint32_t gain) {
        game.User().OnBagReceived(WireBag{.exp = exp}.Shared());
        // The order matters: the bag sets the player's experience, Keep holds on to it as the
        // start of the count, and only then may the reply come, since it opens the panel before
        // the call returns.
        CommitStartingExp::Keep();
        auto reply = std::make_shared<SCommitRoom>();
        reply->mutable_room_record()->set_room_id(roomId);
        reply->mutable_room_record()->set_exp(gain);
        room.S2C_OnCommitResponse(true, reply);
        return OpenPanel();
    }
    // Gives an empty reference both when the window does not exist and when it exists but is not
    // open, so callers need a single test.
    static engine::Ref<Panel> OpenPanel() {
        const auto panel = Manager().GetUIWindow<Panel>(Panel::kWindowName);
        return panel && panel->mIsOpen ? panel : engine::Ref<Panel>();
    }
    // Formats the level through the localisation table, so expectations follow the configured
    // language instead of a fixed text.
    static std::string LevelText(uint32_t level) {
        return LocaleConfigManager::Instance->GetLocalizedStringWithFormat(
            "&key.UI_ROOMDECO_TASK_RESULT_POPUP_Level", FormatArg{level});
    }
    // Reads the bubbles in the order of nodes 1, 2, 3 and skips nodes without one. The result
    // therefore shows how many bubbles exist and what they say, but not which node a missing one
    // belongs to.
    static std::vector<std::string> BubbleTexts(const engine::Ref<Panel>& panel) {
        std::vector<std::string> texts;
        for (const int32_t node : {1, 2, 3}) {
            const auto found = panel->_bubbles.find(node);
            if (found != panel->_bubbles.end())
                texts.push_back(TextAt(found->second->GetSceneObject(), "ExpText"));
        }
        return texts;
    }

    engine::EventToken commitToken;
};

TEST_F(CongratsPanelTest, TheShippedPanelHoldsEveryChildOnBothRoots) {
    // Fifteen child paths are added for each of the two roots, so a child missing from just the
    // phone or just the tablet layout is caught.
    std::vector<std::string> paths{"MasterContent"};
    for (const char* root : {"MasterContent/", "MasterContentIPAD/"}) {
        for (const char* path :
             {"RawImage", "Group/CurrentExpGroup/CurrentExpTxt", "Group/LevelExp/Slider",
              "Group/LevelExp/LevelTxt", "Group/LevelExp/ExpTxt", "Group/AwardGrid/AwardItem/AwardType",
              "Group/AwardGrid/AwardItem/AwardValue", "Bubbles/BtnBlue1/ExpText", "Bubbles/BtnBlue3",
              "Bubbles/BtnPurple1/ExpText", "Bubbles/BtnPurple3", "TwoButtonGroup/BtnGo",
              "TwoButtonGroup/BtnWatchVideo/Txt", "OnlyOneButtonGroup", "Bg/BtnShare"})
            paths.push_back(root + std::string(path));
    }
    ExpectTemplateHolds(Panel::kWindowName, paths);
}

TEST_F(CongratsPanelTest, BubblesComeOneByOneAndTheBarCountsUpFromTheExperienceBeforeTheCommit) {
    PlayerAt(80);
    const auto panel = CommitThroughThePage(kRoom, {{1, 100}, {2, 200}, {3, 200}});
    ASSERT_TRUE(panel);
    // The table gives 10 and the two vases 20 each: 80 + 50 = 130.
    EXPECT_EQ(game.User().Exp(), 80u + 50) << "the reply's bag holds the design's experience";
    EXPECT_EQ(BubbleTexts(panel), (std::vector<std::string>{"10"}));
    EXPECT_FLOAT_EQ(panel->_bubbles.at(1)->GetScale(SceneObjectWrapper::Self).x, 0.8f);
    Frames(1, 0.1f);
    EXPECT_EQ(BubbleTexts(panel), (std::vector<std::string>{"10", "20"}));
    Frames(1, 0.1f);
    EXPECT_EQ(BubbleTexts(panel), (std::vector<std::string>{"10", "20", "20"}));
    Frames(1, 0.1f);
    EXPECT_TRUE(panel->_needSimulateBubble) << "the layout waits for the next frame";
    Frames(1, 0.1f);
    EXPECT_FALSE(panel->_needSimulateBubble);

    // Two more seconds let the count finish. 130 is past the 100 at which level 2 begins, so the
    // bar shows 130 - 100 = 30 out of 300 - 100 = 200.
    Frames(20, 0.1f);
    EXPECT_EQ(panel->_txtSliderName->GetText(), LevelText(2));
    EXPECT_EQ(panel->_txtSliderValue->GetText(), "30");
    EXPECT_FLOAT_EQ(panel->_sliderExp->MaxValue(), 200);
}

TEST_F(CongratsPanelTest, ARecordNamingANodeTwiceKeepsTheNodesFirstBubble) {
    ASSERT_TRUE(Load(kRoom));
    game.User().OnBagReceived(WireBag{.exp = 80}.Shared());
    CommitStartingExp::Keep();
    auto reply = std::make_shared<SCommitRoom>();
    reply->mutable_room_record()->set_room_id(kRoom);
    // Node 1 appears with 10 and then with 30. The first entry wins, so the bubbles read 10 and
    // 20, and the repeated node must not keep the layout from finishing.
    for (const auto& [node, exp] : std::vector<std::pair<uint32_t, uint32_t>>{{1, 10}, {1, 30}, {3, 20}}) {
        RoomRecord::RoomItem& item = *reply->mutable_room_record()->add_room_items();
        item.set_node_id(node);
        item.set_exp(exp);
    }
    room.S2C_OnCommitResponse(true, reply);
    const auto panel = OpenPanel();
    ASSERT_TRUE(panel);
    Frames(6, 0.1f);
    EXPECT_FALSE(panel->_needSimulateBubble) << "laid out";
    EXPECT_EQ(BubbleTexts(panel), (std::vector<std::string>{"10", "20"}));
}

TEST_F(CongratsPanelTest, TheTutorialRoadCountsFromTheSameStart) {
    PlayerAt(80);
    const auto panel = CommitThroughThePage(kGuideRoom, {{1, 100}});
    ASSERT_TRUE(panel);
    // One table brings 80 + 10 = 90, which stays below 100, so the level remains 1 and the bar
    // shows the full 90.
    Frames(25, 0.1f);
    EXPECT_EQ(panel->_txtSliderName->GetText(), LevelText(1));
    EXPECT_EQ(panel->_txtSliderValue->GetText(), "90");
}

TEST_F(CongratsPanelTest, TheCountUpStepsThroughEveryThresholdAndStopsAtTheTablesEnd) {
    // A commit and what the bar must show: `levels` lists the level texts in the order they
    // appear, while `value` and `max` are the slider's text and length at the end.
    struct Case {
        uint32_t exp;
        uint32_t gain;
        std::vector<uint32_t> levels;
        std::string value;
        float max;
    };
    // In the second case 80 + 300 = 380 passes 100 and 300, leaving 80 on a level 300 long. In the
    // third the total of 4500 is the last threshold; that level is 900 long and so begins at 3600,
    // and the bar stays at 899.
    const std::vector<Case> cases{
        {80, 0, {1}, "80", 100},
        {80, 300, {1, 2, 3}, "80", 300},
        {4400, 100, {9}, "899", 900},  // reaching the last threshold stops the count-up as last drawn
    };
    ASSERT_TRUE(Load(kRoom));
    for (const Case& c : cases) {
        const auto panel = OpenOver(kRoom, c.exp, c.gain);
        ASSERT_TRUE(panel);
        // Records the text at opening and then each change seen after a frame. A level that the
        // count jumps over would be absent from the list and fail the comparison.
        std::vector<std::string> seen{panel->_txtSliderName->GetText()};
        for (int frame = 0; frame < 30; ++frame) {
            Frames(1, 0.1f);
            if (seen.back() != panel->_txtSliderName->GetText())
                seen.push_back(panel->_txtSliderName->GetText());
        }
        std::vector<std::string> expected;
        for (const uint32_t level : c.levels) expected.push_back(LevelText(level));
        EXPECT_EQ(seen, expected) << c.exp << " + " << c.gain;
        EXPECT_EQ(panel->_txtSliderValue->GetText(), c.value) << c.exp << " + " << c.gain;
        EXPECT_FLOAT_EQ(panel->_sliderExp->MaxValue(), c.max) << c.exp << " + " << c.gain;
        // Closes the panel and plays a frame so that the next case opens its own panel instead of
        // finding this one.
        Manager().CloseWindow(Panel::kWindowName, true);
        Frames(1);
    }
}

TEST_F(CongratsPanelTest, ARecordOfAnotherRoomLeavesThePanelEmptyWithWorkingButtons) {
    ASSERT_TRUE(Load(kRoom));
    // The reply names a room other than the loaded one. The panel still opens, but builds no
    // bubbles or rewards and leaves the template's level text untouched.
    const auto panel = OpenOver(GameFixture::kSecondModelRoomId, 80, 40);
    ASSERT_TRUE(panel);
    const std::string templateLevel = panel->_txtSliderName->GetText();
    Frames(5, 0.1f);
    EXPECT_TRUE(panel->_bubbles.empty());
    EXPECT_TRUE(panel->_uiAwardItems.empty());
    EXPECT_EQ(panel->_txtSliderName->GetText(), templateLevel);
    Click(panel->GetSceneObject(), "MasterContent/OnlyOneButtonGroup");
    // The reference turns false once the panel object is destroyed, so this waits for the real end
    // of the window and not just for its closing to begin.
    EXPECT_TRUE(PlayUntil([&] { return !panel; }));
}

TEST_F(CongratsPanelTest, ClaimingFliesTheRewardsAndLeavesTheRoomForTheLobby) {
    ASSERT_TRUE(Load(kRoom));
    // Both bars are opened before the panel, because the test follows what the panel does to them:
    // the home bar must be gone afterwards, and the top bar must stay open with its refresh held
    // back only while the panel is up.
    Manager().OpenWindow(UIInHomeBottomController::kWindowName, UIWindowType::PopupTip,
                         UIWindowLayer::Normal);
    Manager().OpenWindow(UILobbyTopController::kWindowName, UIWindowType::PopupTip,
                         UIWindowLayer::MainTopBar);
    const auto panel = OpenOver(kRoom, 80, 40);
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->_uiAwardItems.size(), 1u) << "room 12 rewards 100 cash";
    const auto bar = Manager().GetUIWindow<UILobbyTopController>(UILobbyTopController::kWindowName);
    EXPECT_TRUE(bar->_banRefresh);

    Click(panel->GetSceneObject(), "MasterContent/OnlyOneButtonGroup");
    ASSERT_TRUE(PlayUntil([&] { return !panel; }));
    EXPECT_FALSE(bar->_banRefresh);
    EXPECT_EQ(room.GetCurrentRoomId(), 0u) << "unloaded";
    EXPECT_FALSE(IsOpen(UIInHomeBottomController::kWindowName));
    EXPECT_TRUE(IsOpen("UILobbyBottom"));
    EXPECT_TRUE(IsOpen(UILobbyTopController::kWindowName));
    EXPECT_EQ(offers->calls.back(), "TryShowInterstitial 3");
}

TEST_F(CongratsPanelTest, TheVideoButtonClaimsOnlyWithAVideoAtHand) {
    // The offers are set before the panel opens, as the choice between the two button groups is
    // checked right after opening.
    offers->canShowVideo = true;
    offers->rewardBuffer = 1;
    ASSERT_TRUE(Load(kRoom));
    const auto panel = OpenOver(kRoom, 80, 40);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(Shown(panel->_goHasAds));
    EXPECT_FALSE(Shown(panel->_goNotHasAds));

    offers->rewardBuffer = 0;  // the loaded video went elsewhere
    Click(panel->GetSceneObject(), "MasterContent/TwoButtonGroup/BtnWatchVideo");
    Frames(1);
    const auto box = Manager().GetOpenedWindow<UIMsgBoxController>();
    ASSERT_TRUE(box && box->mIsOpen);
    EXPECT_EQ(TextAt(box->GetSceneObject(), "TxtTitle"), Localized("&key.UI_POPUP_NOADS_Title"));
    EXPECT_TRUE(panel->mIsOpen);

    offers->rewardBuffer = 1;
    Click(panel->GetSceneObject(), "MasterContent/TwoButtonGroup/BtnWatchVideo");
    ASSERT_TRUE(PlayUntil([&] { return !panel; }));
    EXPECT_EQ(offers->calls.back(), "TryShowRewardedVideo 2");
    // The reward is requested from the finish callback, not when the video starts. The callback
    // runs here after the panel has been destroyed, so it must work without it.
    ASSERT_TRUE(offers->lastVideoFinished);
    offers->lastVideoFinished();
    EXPECT_EQ(offers->calls.back(), "GetWatchVideoServerReward 2");
}

TEST_F(CongratsPanelTest, ShareHandsOverAPictureOfTheRoomViewport) {
    ASSERT_TRUE(Load(kRoom));
    const auto panel = OpenOver(kRoom, 80, 40);
    Click(panel->GetSceneObject(), "MasterContent/Bg/BtnShare");
    Frames(1);
    ASSERT_TRUE(offers->lastShared);
    // The picture must match the room's viewport, not the whole screen; the casts drop any
    // fraction of a pixel.
    const glm::vec2 size = RoomView::Instance().GetViewportRectSize();
    EXPECT_EQ(offers->lastShared->Width(), static_cast<int>(size.x));
    EXPECT_EQ(offers->lastShared->Height(), static_cast<int>(size.y));
    EXPECT_EQ(offers->calls.back(), "ShareImg " + Localized("&key.SystemShare_Social_Title") + " " +
                                        Localized("&key.SystemShare_Social_Content") + " " +
                                        Localized("&key.SystemShare_Social_Subject"));
}

TEST_F(CongratsPanelTest, ATabletShowsItsOwnRootAndPlacesBubblesOnThePhoneFrame) {
    // The resolution is set before the panel opens, so that the panel comes up in its tablet
    // layout.
    engine::Screen::setResolution(1536, 2048);
    PlayerAt(80);
    const auto panel = CommitThroughThePage(kRoom, {{1, 100}});
    ASSERT_TRUE(panel);
    const auto root = panel->GetSceneObject()->GetTransform();
    EXPECT_TRUE(root->Find("MasterContentIPAD")->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(root->Find("MasterContent")->GetSceneObject()->ActiveSelf());
    // The two roots part ways here: positions are still worked out on the phone root's rectangle,
    // although that root is inactive, while the bubble itself hangs under the tablet root. Its
    // parent is the Bubbles group, hence the two Parent() steps below.
    EXPECT_EQ(panel->_panelRect->GetSceneObject()->Name(), "MasterContent");
    ASSERT_EQ(panel->_bubbles.size(), 1u);
    EXPECT_EQ(
        panel->_bubbles.at(1)->GetSceneObject()->GetTransform()->Parent()->Parent()->GetSceneObject()->Name(),
        "MasterContentIPAD");
}

}  // namespace
