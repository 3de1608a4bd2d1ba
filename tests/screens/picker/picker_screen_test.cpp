/*
 * Exercises the picker inside the decorating screen and the store: its own and shop lists, tabs,
 * colour filter, selection and guides. PickNode opens it for a room node; a test then taps cells
 * or buttons and compares the room, the listed ids, the selected cell and the queued analytics
 * events. Both lists share one selected cell in ManagerItemList, and the cells are built and
 * selected over several frames, so tests run frames before they look cells up. A placement also
 * changes the room's values and the free counts, which makes the moment at which a value is read
 * important.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PickerScreenFixture.h"
#include "analytics/BIBase.h"
#include "framework/scene/myHelp.h"
#include "platform/ui/Button.h"
#include "screens/picker/ManagerItemList.h"
#include "assets/LocaleConfigManager.h"
#include "ui/dialogs/UIPublicTextFlyController.h"
#include "ui/guide/UIGuideController.h"

namespace {

using IdList = std::vector<int32_t>;
using Texts = std::vector<std::string>;

// A room action's values as texts, in the order they are reported.
Texts ActionValues(const BiEventHome::Room& action) {
    // The order must match the list built by actionBefore in the placement test, since the two are
    // compared entry by entry. Using text for every value lets one comparison cover the whole
    // action and print it on failure.
    return {BiEventHome::RoomAction_Name(action.room_action()),
            std::to_string(action.room_id()),
            std::to_string(action.enter_time()),
            std::to_string(action.decor_id()),
            action.own_status(),
            std::to_string(action.price()),
            std::to_string(action.amount()),
            std::to_string(action.room_value()),
            std::to_string(action.mandatory_complete()),
            std::to_string(action.optional_complete()),
            action.in_room() ? "in room" : "-"};
}

TEST_F(PickerScreenTest, ANodeListsItsOwnedItemsAndTheWholeTypeSorted) {
    // A and B are owned, so only they are in the own section. The shop section lists the whole
    // type: E first as recommended for this node, then A, B and F, then D, which is too big, and
    // C, which is locked.
    SetChangeShopOrBag& picker = PickNode();
    EXPECT_EQ(Ids(picker.itemListInHomeBag.get()), (IdList{kA, kB}));
    EXPECT_EQ(Ids(picker.itemListInHomeShop.get()), (IdList{kE, kA, kB, kF, kD, kC}));
    EXPECT_FALSE(Shown(picker.NoItemsLabel));
    EXPECT_EQ(picker._nowPag, NowPag::Bag);
    EXPECT_TRUE(Shown(picker._btnFind));
}

TEST_F(PickerScreenTest, AShopCellPlacesAPreviewAndClearsTheOwnSelection) {
    SetChangeShopOrBag& picker = PickNode();
    // Gives the routines of the lists time to build and settle the cells before they are looked
    // up.
    Frames(3);
    // The room action a placement of `id` reports: the room's values before it is placed.
    const auto actionBefore = [&](int32_t id, const char* status, int owned) {
        // The room value and the node counts are read when the lambda is called, so it has to run
        // before the tap it describes.
        const auto roomId = static_cast<int32_t>(kRoom);
        return Texts{"ROOM_SET_DECOR",
                     std::to_string(kRoom),
                     std::to_string(BIBase::GetRoomEnterIndex(roomId)),
                     std::to_string(id),
                     status,
                     "10",
                     std::to_string(owned),
                     std::to_string(room.GetCurrentRoomValue(true)),
                     std::to_string(room.GetNodeCount(RoomManager::NodeType::NECESSARY, true)),
                     std::to_string(room.GetNodeCount(RoomManager::NodeType::OPTIONAL, true)),
                     "in room"};
    };
    // Each match overwrites the one before, so the latest placement wins. With no placement queued
    // the result is empty.
    const auto lastAction = [&] {
        Texts values;
        for (const BiEventHome& event : QueuedEvents()) {
            if (event.room().room_action() == BiEventHome::ROOM_SET_DECOR) values = ActionValues(event.room());
        }
        return values;
    };
    // One A is owned and still free, so "own" and 1 are expected: the amount is the one before the
    // placement uses it up.
    const Texts placingA = actionBefore(kA, "own", 1);
    Tap(picker.itemListInHomeBag->GetItemBaseByGoodsId(kA));
    EXPECT_EQ(room.GetItem(kNode)->itemTId, kA);
    EXPECT_EQ(lastAction(), placingA);
    // Makes the previous check meaningful. If the values did not change, an event filled in after
    // the placement would pass as well.
    EXPECT_NE(actionBefore(kA, "own", 1), placingA) << "placing A changes the room's values";
    // This reference is kept across the tab change, so the own cell can be checked again once a
    // shop cell has been chosen.
    const auto ownCell = picker.itemListInHomeBag->GetItemBaseByGoodsId(kA);
    EXPECT_TRUE(Shown(ownCell->_border));

    picker.BtnShop_Click(picker.BtnShop);
    Frames(3);
    // F is not owned, so the status is "shop" and the amount 0. The room values now already
    // include the placed A.
    const Texts placingF = actionBefore(kF, "shop", 0);
    Tap(picker.itemListInHomeShop->GetItemBaseByGoodsId(kF));
    ASSERT_TRUE(room.GetItem(kNode));
    EXPECT_EQ(room.GetItem(kNode)->itemTId, kF);
    EXPECT_EQ(lastAction(), placingF);
    // The preview stands in the room as an item still to be bought: a tap on a shop cell places it
    // without a purchase.
    EXPECT_TRUE(room.NotBuyItem(*room.GetItem(kNode)));
    EXPECT_EQ(picker._itemId, kF);
    // Both sections share one selection, so the shop cell takes the border from the own cell.
    EXPECT_FALSE(Shown(ownCell->_border));
    EXPECT_TRUE(Shown(picker.itemListInHomeShop->GetItemBaseByGoodsId(kF)->_border));
}

TEST_F(PickerScreenTest, CellsCountFreeItemsAndRefuseWhatCannotGoOnTheNode) {
    SetChangeShopOrBag& picker = PickNode();
    Frames(3);
    const auto a = picker.itemListInHomeBag->GetItemBaseByGoodsId(kA);
    const auto b = picker.itemListInHomeBag->GetItemBaseByGoodsId(kB);
    // Placing B takes one from its free count, and 1 is left.
    Tap(b);
    Frames(2);
    EXPECT_EQ(b->_txtamount->GetText(), "1");
    Tap(a);
    Frames(2);
    // The only A now stands in the room, so 0 are free. The badge stays visible at 0 here, whereas
    // on the design show page a count of 0 hides it.
    EXPECT_EQ(a->_txtamount->GetText(), "0");
    EXPECT_TRUE(Shown(a->_objAmount));

    // Tapping the selected cell again places nothing more.
    const int32_t placed = room.GetItem(kNode)->itemTId;
    // The node is emptied without the picker taking part, so a repeated placement would be
    // visible. It stays empty because A is still the selected cell and a tap on it does nothing.
    room.RemoveItem(kNode);
    Tap(a);
    EXPECT_EQ(room.GetItem(kNode), nullptr);
    EXPECT_EQ(placed, kA);

    picker.BtnShop_Click(picker.BtnShop);
    Frames(3);
    // D is too big for the node: nothing is placed and a floating text opens to tell the player.
    Tap(picker.itemListInHomeShop->GetItemBaseByGoodsId(kD));
    EXPECT_EQ(room.GetItem(kNode), nullptr);
    EXPECT_TRUE(Manager().GetOpenedWindow<UIPublicTextFlyController>());
    // C is locked by level, so the tap places nothing and does not select the cell either.
    Tap(picker.itemListInHomeShop->GetItemBaseByGoodsId(kC));
    EXPECT_EQ(room.GetItem(kNode), nullptr);
    EXPECT_FALSE(Shown(picker.itemListInHomeShop->GetItemBaseByGoodsId(kC)->_border));
}

TEST_F(PickerScreenTest, TheInstalledItemIsScrolledToAndSelectedInItsSection) {
    // Expected section for an installed item; 0 stands for an empty node, where neither section
    // may hold a selection.
    struct Case {
        int32_t installed;
        bool inOwn;
        bool inShop;
    };
    // B is listed in both sections but is selected in the own one, because it is owned. F is found
    // only in the shop section.
    for (const Case& c : {Case{kB, true, false}, Case{kF, false, true}, Case{0, false, false}}) {
        if (c.installed != 0) {
            ASSERT_TRUE(Load());
            room.AddItem(kNode, c.installed);
        }
        SetChangeShopOrBag& picker = PickNode(c.installed);
        // Enough frames for the list to scroll to the item and then select its cell, which are
        // separate steps of the routine.
        Frames(6);
        const auto selected = ManagerItemList::Instance()->NowSelectItem.lock();
        // With nothing selected the pointer is null and the expression is false, which is what the
        // case with 0 expects in both checks.
        EXPECT_EQ(selected && selected->ShowType() == GOODSSHOWTYPE::GoodsInsideBag, c.inOwn) << c.installed;
        EXPECT_EQ(selected && selected->ShowType() == GOODSSHOWTYPE::GoodsInsideShop, c.inShop)
            << c.installed;
        if (selected) {
            EXPECT_EQ(selected->itemData.goods->itemID(), c.installed);
        }
        EXPECT_EQ(picker._itemId, c.installed);
        // The cases share one room and one set of windows, so the node is emptied and the screen
        // closed before the next case starts.
        room.RemoveItem(kNode);
        Manager().CloseWindow(UIInHomeBottomController::kWindowName, true);
        Frames(1);
    }
}

TEST_F(PickerScreenTest, EachRoutineEndsWithItsListAndClicksNothingLate) {
    ASSERT_TRUE(Load());
    // With B installed each call of SetShop has a cell to select, so a routine that outlived its
    // list would leave a visible trace.
    room.AddItem(kNode, kB);
    const auto window = OpenDecorating();
    SetChangeShopOrBag& picker = *window->_setChangeShopOrBag;
    // Disposed before the routine's first frame, while it waits to scroll, and while it waits for the cell.
    for (const int framesFirst : {0, 1, 2}) {
        // Ten rounds for each of the three moments make 30 builds and disposals on the same
        // picker.
        for (int call = 0; call < 10; ++call) {
            window->SetShop(kRoom, kNode, kType, kB, room.GetRoomNodeBox(kNode));
            // The handles are copied first, because the routines must still be asked about after
            // the lists have been disposed.
            const std::vector<engine::RoutineHandle> routines{picker.itemListInHomeBag->Routine(),
                                                              picker.itemListInHomeShop->Routine()};
            Frames(framesFirst);
            picker.DisposeItemList();
            for (const engine::RoutineHandle& routine : routines) EXPECT_FALSE(routine.Running()) << framesFirst;
            // One further frame gives a leftover routine the chance to run and select a cell.
            Frames(1);
            EXPECT_TRUE(ManagerItemList::Instance()->NowSelectItem.expired()) << framesFirst;
        }
    }
    // A longer wait catches late clicks. The node must still hold B and nothing may be selected.
    Frames(10);
    EXPECT_TRUE(ManagerItemList::Instance()->NowSelectItem.expired());
    EXPECT_EQ(room.GetItem(kNode)->itemTId, kB);
}

TEST_F(PickerScreenTest, ALogoutWhileTheOwnGridGuideBlocksInputLeavesTheLoginWindowTakingTaps) {
    // The guide has to be ready before the picker is built, because building a list is what offers
    // the guides.
    guide.OnGameResReady();
    PickNode();
    Frames(1);
    // Both checks are preconditions: without a guide that blocks input, the logout below would
    // prove nothing.
    ASSERT_EQ(guide.IsShowingGuideId(), 8120);
    ASSERT_FALSE(engine::EventSystem::InputEnabled());
    // Logging out has to lift the block on input, or the login window could not react to the tap
    // on its play button.
    EXPECT_TRUE(LogOutAndTapPlay());
}

TEST_F(PickerScreenTest, TabsJumpAndFollowTheScrollUnlessJustJumped) {
    SetChangeShopOrBag& picker = PickNode();
    const auto gridV = picker.GridV->GetTransform();
    // Moves the grid and then raises the scroll event by hand, because setting the position alone
    // does not go through the scroll view.
    const auto scrollTo = [&](float y) {
        gridV->SetLocalPosition({gridV->LocalPosition().x, y, 0});
        picker.goodsSV->GetComponent<engine::ScrollRect>()->onValueChanged.Raise({0, 0});
    };
    // The Shop header within 50 units below the tabs.
    const float tabs = myHelp::GetRelativePosByOtherObj(picker.BtnGroup, picker.ChooseGoodsItem).y;
    // Subtracting the grid's own y gives the header's place for a grid at 0, so with the grid at y
    // it lies at header + y. scrollTo(tabs - header - 40) therefore puts it at tabs - 40, 40 below
    // the tabs and inside the limit of 50. With 60 it is outside, and the Bag tab is chosen.
    const float header =
        myHelp::GetRelativePosByOtherObj(picker.BarShop, picker.ChooseGoodsItem).y - gridV->LocalPosition().y;
    // Lets the pause after opening run out, so that the tabs follow the scroll from here on.
    Frames(1, 1.1f);
    scrollTo(tabs - header - 40);
    EXPECT_EQ(picker._nowPag, NowPag::Shop);
    scrollTo(tabs - header - 60);
    EXPECT_EQ(picker._nowPag, NowPag::Bag);

    picker.BtnShop_Click(picker.BtnShop);
    EXPECT_EQ(picker._nowPag, NowPag::Shop);
    EXPECT_FALSE(picker.IsFollowingScroll());
    // The same position chose Bag a moment ago. Right after a click on a tab it is ignored, or the
    // jump itself could switch the tab back.
    scrollTo(tabs - header - 60);
    EXPECT_EQ(picker._nowPag, NowPag::Shop);
    // The chosen tab for the same node does nothing.
    const engine::Ref<engine::SceneObject> last = picker._lastSelectBtn;
    picker.BtnShop_Click(picker.BtnShop);
    EXPECT_EQ(picker._lastSelectBtn, last);
    Frames(1, 1.1f);
    EXPECT_TRUE(picker.IsFollowingScroll());
    // With the pause over, the same position chooses Bag again, so only the pause had held the
    // Shop tab.
    scrollTo(tabs - header - 60);
    EXPECT_EQ(picker._nowPag, NowPag::Bag);
}

TEST_F(PickerScreenTest, AColourFilterShowsAChipUntilItIsDeleted) {
    SetChangeShopOrBag& picker = PickNode();
    // This reference is used after the second PickNode as well, so the test relies on the picker
    // and its bar being reused for the next node.
    FiltrateBar& bar = *picker._filtrateBar;
    picker.BtnFind_Click(picker._btnFind);
    EXPECT_TRUE(bar.IsShowed());
    EXPECT_FALSE(Shown(picker._btnFind));
    const auto values = bar.bgTypeItemGrid->GetTransform();
    ASSERT_GT(values->ChildCount(), 2);
    // The value entries are named by their id. Choosing one only marks it; the search button
    // applies it and closes the bar.
    ASSERT_TRUE(engine::EventSystem::Click(values->Find("2")->GetSceneObject()));
    ASSERT_TRUE(engine::EventSystem::Click(bar.BtnSearch));
    EXPECT_FALSE(bar.IsShowed());
    EXPECT_TRUE(Shown(picker._btnFind));
    EXPECT_TRUE(Shown(picker.SearchCondition));
    const auto chips = bar.Conditions().ListTypeData();
    ASSERT_EQ(chips.size(), 1u);
    // B and E do not have the chosen colour and drop out. The remaining items keep their sorted
    // order: E, A, B, F, D, C becomes A, F, D, C.
    EXPECT_EQ(Ids(picker.itemListInHomeBag.get()), (IdList{kA}));
    EXPECT_EQ(Ids(picker.itemListInHomeShop.get()), (IdList{kA, kF, kD, kC}));

    // Reopening lists the chosen attribute with its value's border; closing keeps the filters.
    picker.BtnFind_Click(picker._btnFind);
    const auto chosen = bar.bgTypeItemGrid->GetTransform()->Find("2/Border");
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->GetSceneObject()->ActiveSelf());
    ASSERT_TRUE(engine::EventSystem::Click(bar.BtnClose));
    EXPECT_EQ(bar.Conditions().ListTypeData().size(), 1u);

    // Filters survive the next node; deleting the chip restores both sections and hides the chip bar.
    SetChangeShopOrBag& again = PickNode();
    EXPECT_EQ(Ids(again.itemListInHomeBag.get()), (IdList{kA}));
    // The chip is looked up only while a filter is left. Otherwise the result is null and the
    // assertion below stops the test.
    const auto grid = bar.Conditions().ListTypeData().empty()
                          ? nullptr
                          : again.SearchCondition->GetTransform()->Find(
                                "ConditionsScrollView/ConditionsGrid/Color/BtnDelete");
    ASSERT_TRUE(grid);
    // Deleting the chip refilters both lists at once, with no click on the search button.
    ASSERT_TRUE(engine::EventSystem::Click(grid->GetSceneObject()));
    EXPECT_EQ(Ids(again.itemListInHomeBag.get()), (IdList{kA, kB}));
    EXPECT_EQ(Ids(again.itemListInHomeShop.get()), (IdList{kE, kA, kB, kF, kD, kC}));
    EXPECT_FALSE(Shown(again.SearchCondition));
}

TEST_F(PickerScreenTest, TheFirstTutorialRoomListsOnlyItsItemsOfTheType) {
    SetChangeShopOrBag& picker = PickNode(0, kGuideRoom);
    // The own section follows the tutorial's choice and not the bag: E is listed although an
    // ordinary room does not show it as owned, and the owned B is missing.
    EXPECT_EQ(Ids(picker.itemListInHomeBag.get()), (IdList{kE, kA}));
    EXPECT_EQ(picker.itemListInHomeShop, nullptr);
    EXPECT_FALSE(Shown(picker._btnFind));
    EXPECT_FALSE(Shown(picker.BarShop));
    // There is no shop list in this room, so its tab must not react either.
    EXPECT_FALSE(picker.BtnShop->GetComponent<engine::Button>()->Interactable());

    // The second tutorial room still hides the search button but has its shop list again.
    SetChangeShopOrBag& second = PickNode(0, kGuideRoom2);
    EXPECT_FALSE(Shown(second._btnFind));
    EXPECT_NE(second.itemListInHomeShop, nullptr);
}

TEST_F(PickerScreenTest, TheStoreSelectsItsFirstShopCellOneFrameAfterBuildingIt) {
    const auto store =
        Manager()
            .OpenWindow(UIGameStoreController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal)
            .As<UIGameStoreController>();
    store->SetShowGoods(kType);
    SetChangeShopOrBag& picker = *store->_setChangeShopOrBag;
    // Outside a room there is no node to recommend items or limit their size, so E and D stay in
    // id order and only the locked C moves to the end. The list is complete before any frame has
    // run; the cells need the frames below.
    EXPECT_EQ(Ids(picker.itemListOutHomeShop.get()), (IdList{kA, kB, kD, kE, kF, kC}));
    Frames(3);
    const auto selected = ManagerItemList::Instance()->NowSelectItem.lock();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->ShowType(), GOODSSHOWTYPE::GoodsOutsideShop);
    EXPECT_TRUE(Shown(selected->_btnBuy));
    ASSERT_TRUE(engine::EventSystem::Click(selected->_btnBuy->GetSceneObject()));
    const auto buy = Manager().GetOpenedWindow<UIBoxItemToBuyNoticeController>();
    ASSERT_TRUE(buy && buy->mIsOpen);
    // The dialog must carry the item of the selected cell, whichever that is.
    EXPECT_EQ(buy->_goodsID, selected->itemData.goods->itemID());
}

TEST_F(PickerScreenTest, BuildingAListOffersThePickersGuidesInTableOrder) {
    guide.OnGameResReady();
    SetChangeShopOrBag& picker = PickNode();
    // Building the list only offers the guides. The first one starts with the next frame.
    EXPECT_EQ(guide.IsShowingGuideId(), 0);
    Frames(1);
    EXPECT_EQ(guide.IsShowingGuideId(), 8120);
    EXPECT_FALSE(engine::EventSystem::InputEnabled());
    // A step of 2.05 is long enough to finish guide 8120. Its id is then in the list of finished
    // guides, and 8125 follows at once with input still blocked.
    Frames(1, 2.05f);
    EXPECT_EQ(guide._listGuideId, (std::vector<int>{8120}));
    EXPECT_EQ(guide.IsShowingGuideId(), 8125);
    EXPECT_FALSE(engine::EventSystem::InputEnabled());
    const auto overlay = Manager().GetOpenedWindow<UIGuideController>();
    ASSERT_TRUE(overlay);
    // The second guide points at the shop grid, with its overlay moved by 40 in y.
    EXPECT_EQ(overlay->_posOffet, glm::vec2(0, 40));
    EXPECT_EQ(overlay->_targetObj, picker.GoodsGridShop);
    Frames(1, 2.05f);
    // The third guide, unlike the first two, leaves input enabled.
    EXPECT_TRUE(engine::EventSystem::InputEnabled());
    EXPECT_EQ(guide.IsShowingGuideId(), 8130);

    Texts reported;
    for (const BiEventHome& event : QueuedEvents()) {
        // The queue also carries other kinds of events, such as room actions, which are skipped
        // here.
        if (!event.has_game_event()) continue;
        const auto& game = event.game_event();
        reported.push_back(BiEventHome::GameEventType_Name(game.game_event_type()) + " " +
                           BiEventHome::GamePosition_Name(game.position()) + " " + game.status() +
                           (game.is_auto() ? " auto" : ""));
    }
    // The decorating screen's own room entry comes first.
    EXPECT_EQ(reported, (Texts{"GAME_EVENT_FUNNEL_ENTER_ROOM2 GAME_POSITION_NONE success auto",
                               "GAME_EVENT_FUNNEL_SHOW_INVENTORY_GUIDE GAME_POSITION_IN_DESIGN success auto",
                               "GAME_EVENT_FUNNEL_SHOW_SHOP_GUIDE GAME_POSITION_IN_DESIGN success auto",
                               "GAME_EVENT_FUNNEL_ROOM2_SELECT_DECOR_GUIDE_1 GAME_POSITION_IN_DESIGN success auto"}));
}

TEST_F(PickerScreenTest, TheSecondTutorialRoomsFirstShopPlacementShowsThePurchaseTipOnce) {
    SetChangeShopOrBag& picker = PickNode(0, kGuideRoom2);
    picker.BtnShop_Click(picker.BtnShop);
    Frames(3);
    const auto window = Manager().GetOpenedWindow<UIInHomeBottomController>();
    // The window remembers in this flag that the tip has been shown. It has to be false before the
    // first placement.
    EXPECT_FALSE(window->hasPopedGuideTips);
    Tap(picker.itemListInHomeShop->GetItemBaseByGoodsId(kF));
    EXPECT_TRUE(window->hasPopedGuideTips);
    // The tip does not hold back the placement: F is already in the room when it opens.
    EXPECT_EQ(room.GetItem(kNode)->itemTId, kF);
    const auto tip = Manager().GetOpenedWindow<UIGuideController>();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->DialogueTxt->GetText(),
              LocaleConfigManager::Registered().GetLocalizedString("&key.UI_GUIDEPURCHASE_Msg"));
    // The first tip must be gone before the next placement, or the last check could not tell an
    // old tip from a new one.
    ASSERT_TRUE(engine::EventSystem::Click(tip->SkipButton));
    Frames(1);
    EXPECT_FALSE(Manager().GetOpenedWindow<UIGuideController>());

    // The next Shop placement shows no tip.
    Tap(picker.itemListInHomeShop->GetItemBaseByGoodsId(kE));
    EXPECT_EQ(room.GetItem(kNode)->itemTId, kE);
    EXPECT_FALSE(Manager().GetOpenedWindow<UIGuideController>());
}

}  // namespace
