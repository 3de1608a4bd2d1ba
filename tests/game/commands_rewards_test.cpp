/*
 * Runs reward and purchase commands against a known bag on the local server and checks the item
 * changes they report. The fixture first gives the player experience, then loads the catalogue and
 * the bag, so every command starts from balances the client already knows. A table test runs one
 * command after another, looks at the balances inside each callback, and compares the reason,
 * position and extra text of the first change reported. The other tests cover the balance in a
 * daily video's report, the order of an event reward's answer and its panel, and a daily bonus
 * built locally.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "assets/tables/rows/TableGame_Shop.h"
#include "assets/tables/rows/TableShop.h"
#include "game/commands/ServerCMD.h"

namespace {

// Each reward command against the fixture's bag (1000 cash, 20 gems, 30 energy): what it reports, and
// whether its callback already sees the new bag. The player has level 2's experience.
class RewardCommandsTest : public GameTest {
protected:
    // The experience has to be on the server before GetBagAll runs, or the client would start from
    // the old level. The bag is read first and only its experience replaced, which keeps the
    // fixture's other balances. EXPECT is used because gtest's ASSERT macros cannot return from a
    // constructor.
    RewardCommandsTest() {
        Bag bag = Server().Bags().BagOf(player);
        bag.set_exp(100);
        Server().Bags().SetBag(player, bag);
        bool loaded = false;
        ServerCMD::GetAllItemData([&](bool ok) { loaded = ok; });
        EXPECT_TRUE(Until([&] { return loaded; }));
        bool answered = false;
        ServerCMD::GetBagAll([&](const std::any&) { answered = true; });
        EXPECT_TRUE(Until([&] { return answered; }));
    }

    // Today's daily bonus is not claimed yet.
    void UnclaimDaily() {
        DailyBonusInfo daily;
        daily.set_current_day_id(1);
        // Seven days, each with 100 of currency 1002, go into both the normal and the advert list.
        // The claimed flag is not set, and protobuf reads an unset bool as false, so day 1 is
        // open.
        for (uint32_t day = 1; day <= 7; ++day) {
            DailyBonusItem& item = *daily.add_bonus_items();
            item.set_day_id(day);
            Reward& reward = *item.add_rewards();
            reward.set_reward_type(CUR);
            reward.set_reward_id(1002);
            reward.set_reward_num(100);
            *daily.add_bonus_ad_items() = item;
        }
        Server().Bags().SetDaily(player, daily);
    }
};

}  // namespace

TEST_F(RewardCommandsTest, EachCommandReportsItsReasonAndAppliesTheBagAroundItsCallback) {
    // Static so that the captureless lambdas in the table can name pack and iap and pass on their
    // addresses.
    static const TableGame_Shop pack = [] {
        TableGame_Shop row;
        row.id = 3;
        row.Cur_id = 1001;
        row.Amount = 10;
        row.Price = "5";
        return row;
    }();
    static const TableShop iap = [] {
        TableShop row;
        row.amount = 100;
        row.product_id = "gems_100";
        return row;
    }();
    // The server credits only a transaction it verified.
    Payment verified;
    // The transaction id has to match the "t-1" that the iap row passes, and the player has to be
    // the one the fixture logs in as.
    verified.set_payment_id("pay-t-1");
    verified.set_player_id(static_cast<uint64_t>(player));
    verified.set_product_id("com.mirelworks.homedeco.gem1");
    verified.set_transaction_id("t-1");
    verified.set_status(Payment::VERIFIED);
    Server().Payments().Add(verified);
    using Done = std::function<void()>;
    // One case of the table. bagBeforeCallback is the expected result of comparing the balances
    // inside the callback with those before the start, so true means the new bag is already
    // applied when the callback runs.
    const struct {
        const char* name;
        std::function<void(Done)> start;
        BiEventHome::ItemChangeReason reason;
        BiEventHome::GamePosition position;
        const char* data1;
        bool bagBeforeCallback;
        bool unclaimedDay = false;  // the day's bonus is claimed by the row before
    } rows[] = {
        {"daily", [](Done d) { ServerCMD::GetDailyAward([d](bool, const auto&) { d(); }); },
         BiEventHome::ITEM_CHANGE_REASON_DAILY_BONUS, BiEventHome::GAME_POSITION_NONE, "", true},
        {"daily video", [](Done d) { ServerCMD::GetDailyVideoReward([d](const std::any&) { d(); }); },
         BiEventHome::ITEM_CHANGE_REASON_DAILY_BONUS, BiEventHome::GAME_POSITION_NONE, "", true, true},
        {"item video", [](Done d) { ServerCMD::GetBuyItemVideoReward(30001, [d](const std::any&) { d(); }); },
         BiEventHome::ITEM_CHANGE_REASON_ADS, BiEventHome::GAME_POSITION_NONE, "extra_decor_use", true},
        {"level", [](Done d) { ServerCMD::GetLevelUpAward(2, [d](bool, const auto&) { d(); }); },
         BiEventHome::ITEM_CHANGE_REASON_LEVEL_UP, BiEventHome::GAME_POSITION_NONE, "", true},
        {"iap", [](Done d) { ServerCMD::UpdateResourceOnPayment(&iap, "t-1", [d](bool) { d(); }); },
         BiEventHome::ITEM_CHANGE_REASON_IAP, BiEventHome::GAME_POSITION_NONE, "gems_100", true},
        {"pack", [](Done d) { ServerCMD::BuyResource(&pack, 4, [d](bool) { d(); }); },
         BiEventHome::ITEM_CHANGE_REASON_BUY_ENERGY, BiEventHome::GAME_POSITION_MAIN_SHOP, "", true},
        {"exchange", [](Done d) { ServerCMD::ExchangeResource(1003, 6, 1002, 3, 4, [d](bool) { d(); }); },
         BiEventHome::ITEM_CHANGE_REASON_BUY_CASH, BiEventHome::GAME_POSITION_ONGOING_LIST, "", true},
    };
    // The rows share one player and run in order, so a row starts from the bag the previous one
    // left. Adding or moving a row can change what the later ones see.
    for (const auto& row : rows) {
        if (row.unclaimedDay) UnclaimDaily();
        // Drops the reports of earlier rows; without this, front() below could return a change
        // that belongs to another command.
        Server().Bi().Clear();
        // One total over three balances and one item shows a change of any of them. A gain and a
        // loss of equal size would cancel out, so a row has to move the total; the exchange row
        // uses unequal amounts, 6 and 3.
        const int64_t before = game.User().Energy() + game.User().Cash() + game.User().Gem() +
                               game.User().GetItemOwnedCount(30001);
        bool changedAtCallback = false;
        bool done = false;
        // The callback writes to locals of this iteration, so the wait below must see it run
        // before the iteration ends.
        row.start([&] {
            done = true;
            changedAtCallback = before != game.User().Energy() + game.User().Cash() + game.User().Gem() +
                                              game.User().GetItemOwnedCount(30001);
        });
        ASSERT_TRUE(Until([&] { return done; })) << row.name;
        EXPECT_EQ(changedAtCallback, row.bagBeforeCallback) << row.name;
        // The report reaches the server separately from the callback, so it needs a wait of its
        // own.
        ASSERT_TRUE(Until([&] { return !ReceivedItemChanges().empty(); })) << row.name;
        const BiEventHome::ItemChange first = ReceivedItemChanges().front();
        EXPECT_EQ(first.reason(), row.reason) << row.name;
        EXPECT_EQ(first.position(), row.position) << row.name;
        EXPECT_EQ(first.data1(), row.data1) << row.name;
    }
}

TEST_F(RewardCommandsTest, TheDailyVideoReportsTheBalanceOfACurrencyReward) {
    // Read before the command runs, because the report gives the balance as it was before the
    // reward.
    const int64_t gems = game.User().Gem();
    bool done = false;
    ServerCMD::GetDailyVideoReward([&](const std::any&) { done = true; });
    // The gem reward is the second change reported, so both have to arrive before index 1 is read.
    ASSERT_TRUE(Until([&] { return ReceivedItemChanges().size() >= 2; }));
    const auto changes = ReceivedItemChanges();
    EXPECT_EQ(changes[1].item(), BiEventHome::ITEM_GEM);
    EXPECT_EQ(changes[1].data1(), "daily_extra");
    EXPECT_EQ(changes[1].current(), static_cast<uint64_t>(gems)) << "the balance, not a bag count of 0";
}

TEST_F(RewardCommandsTest, AnEventRewardAnswersTrueBeforeItsPanelAndTheTestDailyIsLocal) {
    std::vector<std::string> order;
    // The number of panels is taken inside the callback. It is 0 there and 1 once the wait is
    // over, which proves that the answer comes first.
    ServerCMD::RequestAward(LIKE_FB, [&](bool ok) {
        order.push_back(ok ? "true" : "false");
        order.push_back(std::to_string(UISeam::Recorder().RewardPanels().size()) + " panels");
    });
    ASSERT_TRUE(Until([&] { return !order.empty(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"true", "0 panels"}));
    ASSERT_EQ(UISeam::Recorder().RewardPanels().size(), 1u);
    EXPECT_TRUE(UISeam::Recorder().RewardPanels()[0].showBtnClose);

    std::shared_ptr<DailyBonusInfo> info;
    ServerCMD::ClientTestRequestDailyAward(
        [&](bool, const std::shared_ptr<DailyBonusInfo>& given) { info = given; });
    // Checked without a wait: the bonus is handed over before the call returns.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->current_day_id(), 5u);
    EXPECT_FALSE(info->is_claimed());
    ASSERT_EQ(info->bonus_items_size(), 7);
    // Index 6 is the seventh and last day, with a reward of 7.
    EXPECT_EQ(info->bonus_items(6).rewards(0).reward_num(), 7u);
}
