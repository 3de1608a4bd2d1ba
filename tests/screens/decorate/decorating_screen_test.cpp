/*
 * Drives the decorating screen through the fixture and compares its marker maps (`_bubbles`,
 * `_markNotOwned`, `_bubbleLoading`, `_adsMarks`) with what the room holds. The first two tests
 * work on the window's template alone, and the others open the screen over a loaded room. Items go
 * in and out through `Place` and `Remove`, or straight through `room`. A direct change to the room
 * reaches the markers only after its update and a following frame, so such tests call `Settle` or
 * `Frames` before they look. Tests that swap the config tables make a fresh visiter global and put
 * the fixture's own back at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DecoratingScreenFixture.h"
#include "platform/assets/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tweens.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/common/Global.h"
#include "ui/UIRoot.h"

namespace {

TEST_F(DecoratingScreenTest, TemplateHoldsEveryPathTheScreenLooksUp) {
    std::vector<std::string> paths{"RawImage",         "Float",           "Float/BtnBlue1",  "Float/BtnBlue2",
                                   "Float/BtnBlue3",   "Float/Btnpurple1", "Float/Btnpurple2", "Float/Plus",
                                   "Float/TabImage",   "Float/AdsImage",   "Float/Loading",    "ToggleEyes",
                                   "Float/BtnBlue1/Icon"};
    // Everything under the bottom bar must exist in both variants, so a path renamed in only one
    // of them fails here. With 13 shared paths and 11 per variant, 13 + 2 * 11 = 35 paths are
    // checked.
    for (const std::string bottom : {"Bottom/", "BottomIPAD/"}) {
        for (const std::string path :
             {"SpriteSelect/MsgUI", "SpriteSelect/MsgUI/GoalsGrid/GoalsItemItem",
              "SpriteSelect/MsgUI/GoalsGrid/GoalsItemItem/MsgTxt1",
              "SpriteSelect/MsgUI/GoalsGrid/GoalsItemItem/FinishedImage", "SpriteSelect/MsgUI/BtnSubmit",
              "SpriteSelect/MsgUI/MsgTips", "SpriteSelect/MsgUI/BtnMsg", "SpriteSelect/SelectUI",
              "SpriteSelect/SelectUI/BtnSubmit", "SpriteSelect/SelectUI/SubmitGuide",
              "SpriteSelect/SelectUI/ChooseGoodsItem/GoodsScrollView/Viewport/GridV/GoodsGridShop"}) {
            paths.push_back(bottom + path);
        }
    }
    ExpectTemplateHolds(UIInHomeBottomController::kWindowName, paths);
}

// The shipped decorating screen stacks the picker's sections: the Shop header follows the Own grid's height.
TEST_F(DecoratingScreenTest, ThePickersShopSectionStartsRightBelowTheOwnGrid) {
    const auto source = Global::LoadRes<engine::Template>(UIInHomeBottomController::kWindowName);
    ASSERT_TRUE(source);
    const auto copy = source->Instantiate();
    const auto gridV = copy->GetTransform()->Find("Bottom/SpriteSelect/SelectUI/ChooseGoodsItem/GoodsScrollView/Viewport/GridV");
    ASSERT_TRUE(gridV);
    const auto rect = [&](const char* child) { return engine::RectTransform::Of(gridV->Find(child)->GetSceneObject()); };
    // Only the height is set by hand; the width is kept. A known, non-zero height makes the
    // header's place depend on the grid's size rather than on the template's stored positions.
    rect("GoodsGridOwn")->SetSizeDelta({rect("GoodsGridOwn")->SizeDelta().x, 270});
    // The label shares the column with the grids, and an active one could take up room between the
    // Own grid and the Shop header.
    gridV->Find("NoItemsLabel")->GetSceneObject()->SetActive(false);
    const auto layout = gridV->GetSceneObject()->GetComponent<engine::VerticalLayoutGroup>();
    ASSERT_TRUE(layout);
    // No frame runs in this test, so the layout has to be asked for explicitly before the corners
    // are read.
    layout->SetLayout();
    // Corner 1 is a top corner and corner 0 a bottom one, so each line compares the upper edge of
    // one section with the lower edge of the section above it.
    EXPECT_FLOAT_EQ(rect("BarShop")->GetWorldCorners()[1].y, rect("GoodsGridOwn")->GetWorldCorners()[0].y);
    EXPECT_FLOAT_EQ(rect("GoodsGridShop")->GetWorldCorners()[1].y, rect("BarShop")->GetWorldCorners()[0].y);
    engine::DestroyImmediate(copy);
}

TEST_F(DecoratingScreenTest, OpeningShowsABubbleOverEveryEmptyNodeAtItsScreenPositionThenLaysThemOut) {
    ASSERT_TRUE(Load(kDecoRoom));
    screen = OpenDecorating();
    // Before any frame: each bubble sits at its node's screen position over the canvas scale.
    ASSERT_EQ(BubbleNodes(), (std::vector<int32_t>{kTableNode, kLeftNode, kRightNode, kStoolNode}));
    // Screen pixels become canvas units by division: at a scale of 2, a node at screen x 640 would
    // need its bubble at local x 320.
    const glm::vec2 scale = UIRoot::Instance()->GetScreenCanvasScale();
    for (const int32_t nodeId : BubbleNodes()) {
        const glm::vec3 screenPosition = room.GetRoomNodeScreenPos(nodeId);
        const glm::vec3 local = BubbleOf(nodeId).GetPosition(SceneObjectWrapper::Self);
        EXPECT_NEAR(local.x, screenPosition.x / scale.x, 1e-3) << nodeId;
        EXPECT_NEAR(local.y, screenPosition.y / scale.y, 1e-3) << nodeId;
        EXPECT_TRUE(BubbleOf(nodeId).GetActive());
    }
    // The table's node carries the node on its top: its bubble wears the plus on top.
    UIBubble& table = BubbleOf(kTableNode);
    ASSERT_TRUE(table.PlusObject());
    EXPECT_EQ(table.PlusNodeId(), kTopNode);
    EXPECT_EQ(table.PlusObject()->Name(), "Plus(Clone)_1405");
    const float plusHeight = table.PlusObject()->GetComponent<engine::RectTransform>()->GetRect().height;
    // Half the bubble plus half the plus puts the lower edge of the plus on the bubble's upper
    // edge, with both measured from their centres.
    EXPECT_FLOAT_EQ(table.PlusObject()->GetTransform()->LocalPosition().y, table.Size() / 2 + plusHeight / 2);

    // The layout ran in the enabling step; each bubble it moved tweens there within one second.
    EXPECT_FALSE(screen->_needSimulateBubbleAndMarkPos);
    // 61 frames of 1/60 s make about 1.017 s, just past the one second a tween may take. Kill
    // returning 0 then shows that no tween was left to stop.
    Frames(61, 1.0f / 60);
    for (const int32_t nodeId : BubbleNodes()) EXPECT_EQ(engine::Tweens::Kill(BubbleOf(nodeId).Transform()), 0);
}

TEST_F(DecoratingScreenTest, BubbleTemplateFollowsNodeTypeAndItemSizeWithTheFirstBlueAsFallback) {
    Enter();
    // Only item types 2 and 3 get a row, so type 99 has no size to choose by and takes the
    // fallback.
    GameLayer::UseTables({{"room_itemtype", R"([{"id": 2, "Item_Size": 2, "Item_RoomRes": ""},
                                                {"id": 3, "Item_Size": 3, "Item_RoomRes": ""}])"}});
    // One node type and item type with the template path expected for them. For example, type 1
    // with size 2 gives `BtnBlue2`, while type 2 with size 3 finds no third purple template and
    // falls back to `BtnBlue1`.
    struct Case {
        uint32_t type;
        int32_t itemType;
        std::string templ;
    };
    const Case cases[] = {
        {1, 2, "Float/BtnBlue2"},  // necessary, size 2
        {1, 3, "Float/BtnBlue3"},  // necessary, size 3
        {2, 2, "Float/Btnpurple2"},
        {2, 3, "Float/BtnBlue1"},   // optional, size 3 beyond the two purple templates
        {3, 2, "Float/BtnBlue1"},   // an unknown node type
        {1, 99, "Float/BtnBlue1"},  // no item type row
    };
    // The tables were replaced after the screen had opened, so a new visiter is made global for
    // the lookups below.
    DataVisiter fresh;
    fresh.ToGlobal();
    for (const Case& c : cases) {
        RoomNode node;
        node.set_node_id(77);
        node.set_node_type(c.type);
        node.set_node_item_type(c.itemType);
        // Cleared for each case, so that the message of one case cannot count for another. The
        // check below works both ways: the message must appear for item type 99 and must stay away
        // for the rest.
        CapturedLog().Clear();
        EXPECT_EQ(screen->_GetBubbleTemplate(node), Child(c.templ)) << c.type << " " << c.itemType;
        EXPECT_EQ(CapturedLog().Contains("cant get item type : node id = 77, item type = 99"), c.itemType == 99);
    }
    // `fresh` is local to this test, so the fixture's visiter takes over again before it goes out
    // of scope.
    game.Visiter().ToGlobal();
}

TEST_F(DecoratingScreenTest, BubblesWhoseItemTypePictureIsMissingShowWithoutIt) {
    // Here the tables are swapped before `Enter`, because the bubbles are built while the screen
    // opens and must already meet the missing picture.
    GameLayer::UseTables({{"room_itemtype", R"([{"id": 2, "Item_Size": 2, "Item_RoomRes": "ui_room_type_gone"},
                                                {"id": 3, "Item_Size": 1, "Item_RoomRes": "ui_room_type_gone"}])"}});
    DataVisiter fresh;
    fresh.ToGlobal();
    CapturedLog().Clear();
    Enter();
    Frames(2);
    EXPECT_EQ(BubbleNodes(), (std::vector<int32_t>{kTableNode, kLeftNode, kRightNode, kStoolNode}));
    // The missing picture may be logged, but not as a null reference. The log was cleared just
    // before `Enter`, so only the opening and the two frames after it are judged.
    for (const engine::Log::Line& line : CapturedLog().Lines()) {
        EXPECT_EQ(line.text.find("NullReference"), std::string::npos) << line.text;
    }
    game.Visiter().ToGlobal();
}

}  // namespace

namespace {

TEST_F(DecoratingScreenTest, MarkersFollowAPlacementThroughLoadingBuyingAdvertAndRemoval) {
    Enter();
    // Holding the model back keeps the placement in its loading state, so the loading marker and
    // the not-owned mark can be seen on the node together.
    models.stalled.insert("item_vase");
    Place(kLeftNode, kF);  // not owned: a preview
    EXPECT_FALSE(screen->_bubbles.Contains(kLeftNode));
    EXPECT_EQ(NodesOf(screen->_markNotOwned), std::vector<int32_t>{kLeftNode});
    EXPECT_EQ(NodesOf(screen->_bubbleLoading), std::vector<int32_t>{kLeftNode});
    EXPECT_TRUE((*screen->_markNotOwned.Find(kLeftNode))->GetActive());

    models.stalled.clear();
    // The item is taken out and placed again after the stall is lifted, so this placement starts a
    // load that can finish. The not-owned mark must outlast the loading marker.
    room.RemoveItem(kLeftNode);
    Place(kLeftNode, kF);
    EXPECT_TRUE(NodesOf(screen->_bubbleLoading).empty()) << "the model has loaded";
    EXPECT_EQ(NodesOf(screen->_markNotOwned), std::vector<int32_t>{kLeftNode});

    // The bag has to hold the item before the room is told to look at its previews again; the mark
    // goes once the screen has settled.
    Own({{std::to_string(kA), 1}, {std::to_string(kB), 2}, {std::to_string(kF), 1}});
    room.UpdateItemNotBuy({kF});
    Settle();
    EXPECT_TRUE(NodesOf(screen->_markNotOwned).empty()) << "the bag brought the item";

    Place(kRightNode, kC);
    // An item got through an advert swaps the not-owned mark for the ads mark, so the node must
    // not carry both.
    room.SetItemGotByAds(kRightNode);
    Settle();
    EXPECT_EQ(NodesOf(screen->_adsMarks), std::vector<int32_t>{kRightNode});
    EXPECT_FALSE(screen->_markNotOwned.Contains(kRightNode));

    Remove(kLeftNode);
    Remove(kRightNode);
    EXPECT_TRUE(screen->_bubbles.Contains(kLeftNode));
    EXPECT_TRUE(screen->_bubbles.Contains(kRightNode));
    EXPECT_TRUE(NodesOf(screen->_adsMarks).empty());
}

TEST_F(DecoratingScreenTest, FillingANodeWithDependantsTakesItsBubbleAndPlusAndOffersTheDependant) {
    Enter();
    // The reference is taken before the placement and turns false once its object is destroyed,
    // which is how the test sees that the plus went together with its bubble.
    const engine::Ref<engine::SceneObject> plus = BubbleOf(kTableNode).PlusObject();
    Place(kTableNode, kTable);
    EXPECT_FALSE(screen->_bubbles.Contains(kTableNode));
    EXPECT_FALSE(plus);
    EXPECT_TRUE(screen->_bubbles.Contains(kTopNode));
}

TEST_F(DecoratingScreenTest, AShopItemPlacedByIdGoesOnTheSelectedNodeAndScreenPointsMapOverTheCanvasScale) {
    Enter();
    CapturedLog().Clear();
    // `_OnClickShopItem` receives only an item id and takes the node from the selection, so the
    // node must be selected first.
    screen->_selectedNodeId = kTableNode;
    screen->_OnClickShopItem(kTable);
    Settle();
    ASSERT_TRUE(room.GetItem(kTableNode));
    EXPECT_EQ(room.GetItem(kTableNode)->itemTId, kTable);
    EXPECT_FALSE(screen->_bubbles.Contains(kTableNode));
    EXPECT_TRUE(CapturedLog().Contains("_OnClickShopItem, item Id = " + std::to_string(kTable)));

    const glm::vec2 scale = UIRoot::Instance()->GetScreenCanvasScale();
    // The expected result uses the second argument alone: x is 320 and y is 240, each over the
    // canvas scale, and the depth of 7 is dropped to 0.
    const glm::vec3 local = screen->_ScreenPos2DesignImgViewportPos({640, 610}, {320, 240, 7});
    EXPECT_NEAR(local.x, 320 / scale.x, 1e-3);
    EXPECT_NEAR(local.y, 240 / scale.y, 1e-3);
    EXPECT_EQ(local.z, 0);
    for (const int32_t nodeType : {0, 1, 2, 7})
        EXPECT_EQ(screen->_GetPlusTemplate(nodeType), screen->_redPlusTemplate);
}

TEST_F(DecoratingScreenTest, ChangesOfOneFrameCostOneLayoutOneCaptureAndOneTaskRefresh) {
    Enter();
    // This frame keeps work left over from opening the screen apart from the changes made below.
    Frames(1);
    for (const int32_t nodeId : {kLeftNode, kRightNode, kStoolNode}) room.AddItem(nodeId, kB);
    room.AddItem(kTableNode, kTable);
    room.RemoveItem(kStoolNode);
    // The room model hands the five changes over at its next update, the screen acts on them in the frame
    // after.
    room.Update(0);
    // Each flag is a plain bool, so five changes leave one pending layout, one capture and one
    // task refresh, and the next frame clears all three.
    EXPECT_TRUE(screen->_needSimulateBubbleAndMarkPos);
    EXPECT_TRUE(screen->_needRender);
    EXPECT_TRUE(screen->_needUpdateRoomInfo);
    const engine::Ref<engine::Camera> camera = room.GetCamera();
    Frames(1);
    EXPECT_FALSE(screen->_needSimulateBubbleAndMarkPos || screen->_needRender || screen->_needUpdateRoomInfo);
    EXPECT_TRUE(camera->Enabled()) << "capturing";
}

TEST_F(DecoratingScreenTest, FirstTutorialRoomShowsBubblesOnlyAfterTheWelcomeAndNoNotOwnedMark) {
    Enter(kGuideRoom);
    EXPECT_TRUE(screen->_bubbles.empty());
    // The item is not owned and would be marked in another room, as the marker test above shows
    // with the same item. In the tutorial room the mark stays away.
    Place(kNode, kF);
    EXPECT_TRUE(screen->_markNotOwned.empty());
    Frames(1);
    const auto box = Manager().GetOpenedWindow<UIMsgBoxController>();
    ASSERT_TRUE(box);
    // Confirming the welcome is what allows bubbles, so it has to come before the node is emptied;
    // only then does the removal bring the node's bubble.
    Click(box->GetSceneObject(), "BtnSure");
    Remove(kNode);
    EXPECT_TRUE(screen->_bubbles.Contains(kNode));
    EXPECT_TRUE(Has(GameEvents(), "GAME_EVENT_FUNNEL_POP_WELCOME GAME_POSITION_NONE"));
    EXPECT_TRUE(Has(GameEvents(), "GAME_EVENT_FUNNEL_WELCOME_TAP_CONTINUE GAME_POSITION_NONE"));
}

}  // namespace
