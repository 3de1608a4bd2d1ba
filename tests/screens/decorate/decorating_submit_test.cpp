/*
 * Presses the submit button of a room whose necessary nodes are filled and checks where the press
 * leads: to a request for energy, a box about gems, a purchase notice for a preview, or the room
 * page. The outcomes are read from recorders, page requests, game events and the messages the
 * session received. Since the fixture leaves the table unbought, a test that wants to reach the
 * commit page must own or buy it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DecoratingScreenFixture.h"
#include "assets/LocaleConfigManager.h"
#include "platform/ui/EventSystem.h"
#include "ui/dialogs/UIMsgBoxController.h"

namespace {

// The submit road in room 14 with its three necessary nodes filled: the square table an unbought preview,
// A and B owned.
class DecoratingSubmitTest : public DecoratingScreenTest {
protected:
    DecoratingSubmitTest() {
        Enter();
        Place(kTableNode, kTable);
        Place(kLeftNode, kA);
        Place(kRightNode, kB);
    }
    // A failed ASSERT in here returns from this helper only; the calling test goes on to its own
    // checks.
    void Submit() {
        ASSERT_TRUE(engine::EventSystem::Click(screen->_goCommit));
        Frames(1);
    }
    // The bag brings items as well as balances, so `kTable` is listed again to stay owned when
    // only the energy is meant to change.
    void Balance(uint32_t energy, uint32_t gem = 20) {
        auto bag = std::make_shared<Bag>();
        bag->set_energy(energy);
        bag->set_cash(1000);
        bag->set_gem(gem);
        for (const int32_t id : {kA, kB, kTable}) (*bag->mutable_items())[std::to_string(id)] = id == kB ? 2 : 1;
        game.User().OnBagReceived(bag);
    }
    // The bag comes first, then the room rechecks the table against it, and settling lets the
    // screen drop the preview state before a submit.
    void OwnTheTable() {
        Own({{std::to_string(kA), 1}, {std::to_string(kB), 2}, {std::to_string(kTable), 1}});
        room.UpdateItemNotBuy({kTable});
        Settle();
    }
    static PageRequest Commit() { return {kDecoRoom, UIRoomDetailedMsgPageController::ShowType::CommitRoom}; }
};

TEST_F(DecoratingSubmitTest, EnergyCostPassesWhenEqualAndAsksForTheGemsOfTheMissingEnergyOtherwise) {
    // With the table still a preview, the second submit would bring up a purchase notice instead
    // of the commit page.
    OwnTheTable();
    Balance(4);
    Submit();
    EXPECT_EQ(DecoratingMonetisation::Recorder().noEnergyGems, std::vector<uint64_t>{3});
    EXPECT_TRUE(Pages().empty());

    // A balance exactly equal to the cost must pass, which pins the comparison at its boundary.
    Balance(localserver::GameFixture::kDecoratingRoomCost);
    Submit();
    EXPECT_EQ(Pages(), std::vector<PageRequest>{Commit()});
    EXPECT_TRUE(Has(GameEvents(), "GAME_EVENT_FUNNEL_ROOM2_TAP_SUBMIT GAME_POSITION_NONE"));
}

TEST_F(DecoratingSubmitTest, ShortOfGemsTheBoxLeadsToTheShopsGemPage) {
    // The room's cost is changed in place before the submit. The table is still unbought here, yet
    // the box about the cost is what must open.
    decoRoom->mutable_room_cost(0)->set_cost_id(1003);
    decoRoom->mutable_room_cost(0)->set_cost_num(30);
    Submit();
    Frames(1);
    const auto box = Manager().GetOpenedWindow<UIMsgBoxController>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(Pages().empty());
    Click(box->GetSceneObject(), "BtnSure");
    ASSERT_EQ(ShopMonetisation::Recorder().gemPages.size(), 1u);
    EXPECT_EQ(ShopMonetisation::Recorder().gemPages[0].first, static_cast<int32_t>(kDecoRoom));
}

TEST_F(DecoratingSubmitTest, PreviewsAreOfferedOldestFirstBuyingOffersTheNextAndCancelRemovesIt) {
    // Placed after the table from the fixture, so the expected order of offers is the table, then
    // the vase.
    Place(kStoolNode, kVase);
    ASSERT_EQ(room.ItemNotBuy()->size(), 2u);
    const LocaleConfigManager& locale = LocaleConfigManager::Registered();

    Submit();
    ASSERT_TRUE(Notice());
    EXPECT_EQ(Notice()->_goodsID, kTable);
    EXPECT_EQ(Notice()->TitleText->GetText(), locale.GetLocalizedString("&key.UI_ROOMDECO_TASKSUBMIT_ITEMPOPUP_Title"));
    EXPECT_EQ(Notice()->ItemDescriptionText->GetText(),
              locale.GetLocalizedString("&key.UI_ROOMDECO_TASKSUBMIT_ITEMPOPUP_Content"));
    EXPECT_EQ(Notice()->TxtBtnSure->GetText(), locale.GetLocalizedString("&key.UI_ROOMDECO_TASKSUBMIT_ITEMPOPUP_Buy"));
    ASSERT_TRUE(engine::EventSystem::Click(Notice()->ConfirmButton));
    // The next notice opens only after the purchase is answered, so the test plays on until the
    // goods id changes rather than for a fixed number of frames.
    ASSERT_TRUE(PlayUntil([&] { return Notice() && Notice()->_goodsID == kVase; })) << "the newer follows unasked";
    EXPECT_EQ(session.Received<CBuyItem>().size(), 1u);
    EXPECT_FALSE(Global::IsUIWaiting());

    ASSERT_TRUE(engine::EventSystem::Click(Notice()->CloseButton));
    Settle();
    EXPECT_FALSE(Notice());
    EXPECT_EQ(room.GetItem(kStoolNode), nullptr);
    EXPECT_TRUE(Pages().empty());

    // The table is bought and the vase removed, so no preview is left and the same button now
    // leads to the commit page.
    Submit();
    EXPECT_EQ(Pages(), std::vector<PageRequest>{Commit()});
    const std::vector<std::string> events = GameEvents();
    // One guide event for each notice shown, the table's and the vase's, although only the table
    // was bought.
    EXPECT_EQ(std::count(events.begin(), events.end(), "GAME_EVENT_FUNNEL_ROOM2_ITEM_PURCHASE_GUIDE GAME_POSITION_NONE"),
              2);
    EXPECT_TRUE(Has(events, "GAME_EVENT_FUNNEL_ROOM2_ITEM_PURCHASE GAME_POSITION_NONE"));
}

TEST_F(DecoratingSubmitTest, APurchaseAnsweredAfterGivingUpOpensNothing) {
    Submit();
    ASSERT_TRUE(Notice());
    ASSERT_TRUE(engine::EventSystem::Click(Notice()->ConfirmButton));
    screen->GiveUp();
    // The request's arrival alone is not enough: the waiting state must end too, so that the
    // answer has been handled. The three frames after it give a late notice the chance to appear.
    ASSERT_TRUE(PlayUntil([&] { return !session.Received<CBuyItem>().empty() && !Global::IsUIWaiting(); }));
    Frames(3);
    EXPECT_FALSE(Notice());
    EXPECT_TRUE(Pages().empty());
}

TEST_F(DecoratingSubmitTest, TheInformationButtonOpensTheRoomPageForInformation) {
    ASSERT_TRUE(engine::EventSystem::Click(Child(Bottom("SpriteSelect/MsgUI/BtnMsg"))));
    EXPECT_EQ(Pages(), (std::vector<PageRequest>{
                           {kDecoRoom, UIRoomDetailedMsgPageController::ShowType::CommonInfo}}));
}

}  // namespace
