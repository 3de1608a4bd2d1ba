/*
 * Checks the player state that UserData derives from each bag it is given, and the look-ups of
 * UserUtils over the configuration tables. Receive hands a bag straight to OnBagReceived, so most
 * tests need no server reply. The listeners note level-ups, bag contents and balance updates in
 * `log`, `bagEvents` and `balanceEvents`. State carries over from bag to bag within a test: a
 * level-up is measured against the level before it, until OnLogout makes the next bag count as the
 * first again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "framework/GlobalData.h"
#include "game/player/UserUtils.h"

namespace {

using ResourceType = UserData::ResourceType;

// The player state over content/configs/user_level.json (SumExp 0, 100, 300, 600, 1000 … 4500, ten rows),
// with what its events and the award requests did, in order.
class UserDataTest : public GameTest {
protected:
    UserDataTest() {
        game.User().RegisterLevelUp(
            [this](uint32_t level) { log.push_back("level " + std::to_string(level)); });
        game.User().RegisterOnPackageUpdate(
            [this](const std::vector<int32_t>& ids) { bagEvents.push_back(ids); });
        game.User().RegisterOnUserResourceUpdate([this] { ++balanceEvents; });
    }

    void Receive(const WireBag& bag) { game.User().OnBagReceived(bag.Shared()); }

    std::vector<std::string> log;
    std::vector<std::vector<int32_t>> bagEvents;
    int balanceEvents = 0;
};

}  // namespace

TEST_F(UserDataTest, BeforeAnyBagTheDefaultsHold) {
    const UserData& user = game.User();
    EXPECT_EQ(user.getRes(1001), 100);
    EXPECT_EQ(user.getRes(1002), 10000);
    EXPECT_EQ(user.getRes(ResourceType::Gem), 10000);
    EXPECT_EQ(user.getRes(ResourceType::NotDefined), 10000) << "the cash id";
    EXPECT_EQ(user.getRes(1004), 0);
    EXPECT_EQ(user.Level(), 0u);
    EXPECT_EQ(user.PlayerName(), "");
    EXPECT_EQ(user.DicPigBankValue(), nullptr);
}

TEST_F(UserDataTest, TheLevelFollowsTheExperienceWithOneEventPerLevelGained) {
    const struct {
        uint32_t exp;
        uint32_t level;
    } firstBags[] = {{300, 3}, {299, 2}, {0, 1}};
    for (const auto& c : firstBags) {
        // Without the logout, the step from one case to the next would be a change of level and
        // not a first computation. The cases sit on a border: 300 reaches row 3, 299 is still
        // level 2.
        game.User().OnLogout();
        Receive({.exp = c.exp});
        EXPECT_EQ(game.User().Level(), c.level) << c.exp;
    }
    EXPECT_TRUE(log.empty()) << "the first computation fires nothing";

    game.User().OnLogout();
    Receive({.exp = 300});
    ASSERT_TRUE(log.empty());
    // From 300 to 1000 experience the level goes from 3 to 5 in one bag, yet 4 and 5 are each
    // reported, in rising order.
    Receive({.exp = 1000});
    EXPECT_EQ(game.User().Level(), 5u);
    EXPECT_EQ(log, (std::vector<std::string>{"level 4", "level 5"}));

    Receive({.exp = 5000});
    EXPECT_EQ(game.User().Level(), 9u) << "the last row only bounds the level below it";

    game.User().OnLogout();
    EXPECT_EQ(game.User().Exp(), 0u);
    log.clear();
    // After the logout this is a first bag again, so even level 7 is reached without an event.
    Receive({.exp = 2100});
    EXPECT_EQ(game.User().Level(), 7u);
    EXPECT_TRUE(log.empty());
}

TEST_F(UserDataTest, TheBagIsRebuiltInWireOrderKeepingTheFirstOfKeysThatReadAsOneId) {
    // "0" and "-3" are not positive and "abc" is no number, so they are dropped. "07" reads as 7,
    // which "7" has already taken, so the count stays 4 and not 9. What remains keeps the wire
    // order 17, 7, 5.
    Receive({.items = {{"17", 2}, {"0", 1}, {"-3", 1}, {"abc", 1}, {"7", 4}, {"07", 9}, {"5", 1}},
             .cash = 50,
             .gem = 60,
             .energy = 70});
    const UserData& user = game.User();
    EXPECT_EQ(user.GetItemOwnedCount(17), 2);
    EXPECT_EQ(user.GetItemOwnedCount(7), 4);
    EXPECT_EQ(user.GetItemOwnedCount(0), 0);
    EXPECT_EQ(user.GetAllGoodsIdList(), (std::vector<int32_t>{17, 7, 5}));
    EXPECT_EQ(bagEvents, (std::vector<std::vector<int32_t>>{{17, 7, 5}}));
    EXPECT_EQ(balanceEvents, 1);
    EXPECT_EQ(user.getRes(1001), 70);
    EXPECT_EQ(user.getRes(1002), 50);
    EXPECT_EQ(user.getRes(1003), 60);

    Receive({});
    EXPECT_TRUE(user.GetAllGoods().empty());
    EXPECT_EQ(bagEvents.size(), 1u) << "an empty bag fires no bag event";
    EXPECT_EQ(balanceEvents, 2);
    // After an empty bag the balance is a real 0; the default of 10000 holds only before the first
    // bag.
    EXPECT_EQ(user.getRes(1003), 0);
}

TEST_F(UserDataTest, TheBagsPiggyMapIsSharedAndANullBagChangesNothing) {
    const std::shared_ptr<SGetBag> reply = WireBag{.exp = 100}.Reply();
    (*reply->mutable_bag()->mutable_piggy_collect())["act"] = 30;
    // This pointer shares ownership of the whole reply but points at the bag inside it. A write
    // through DicPigBankValue can therefore be seen in the reply.
    game.User().OnBagReceived(std::shared_ptr<Bag>(reply, reply->mutable_bag()));
    (*game.User().DicPigBankValue())["act"] = 0;
    EXPECT_EQ(reply->bag().piggy_collect().at("act"), 0u);

    game.User().OnBagReceived(nullptr);
    // Level 2 comes from the 100 experience of the first bag, and the single balance event is that
    // bag's as well.
    EXPECT_EQ(game.User().Level(), 2u);
    EXPECT_EQ(balanceEvents, 1);
}

TEST_F(UserDataTest, AnExtraStatusOfOneOpensTheRewardPanelWhoseConfirmClaimsTheReward) {
    // The panel shows the reward kept in GlobalData, so it has to be filled in before the bag with
    // status 1 arrives.
    GlobalData::g_extraReward.set_reward_id(1003);
    GlobalData::g_extraReward.set_reward_num(25);
    Receive({.extraStatus = 2});
    EXPECT_TRUE(UISeam::Recorder().RewardPanels().empty());

    Receive({.extraStatus = 1});
    ASSERT_EQ(UISeam::Recorder().RewardPanels().size(), 1u);
    const GameUI::RewardPanel& panel = UISeam::Recorder().RewardPanels()[0];
    EXPECT_EQ(panel.title, "&key.UI_ExtraRewards_POPUP_Title");
    EXPECT_EQ(panel.msg, "&key.UI_ExtraRewards_POPUP_Content");
    EXPECT_EQ(panel.btnText, "");
    EXPECT_FALSE(panel.showBtnClose);
    ASSERT_EQ(panel.items.size(), 1u);
    EXPECT_EQ(panel.items[0].reward_num(), 25u);
    panel.onClickSure();
    // The confirm only sends the claim, so its arrival at the server is waited for.
    EXPECT_TRUE(Until([&] { return Received<CExtraReward>().size() == 1; }));
}

TEST_F(UserDataTest, ConversionsFollowTheMixedConfigurationRow) {
    // With CashValue 3, 7 gems give 7 / 3 = 2 cash and -7 give -2, as the division cuts towards
    // zero; 7 cash cost 7 * 3 = 21 gems. EnergyValue 2 gives 3 and 14 in the same way. A rate of 0
    // gives 0 in both directions instead of dividing by it. Without a row of id 1, gems convert
    // one to one, but cash and energy convert to 0 gems.
    const struct {
        const char* rows;
        int64_t gem2Cash7, gem2CashMinus7, cash2Gem7, gem2Enegy7, enegy2Gem7;
    } cases[] = {
        {R"([{"id": 1, "CashValue": 3, "EnergyValue": 2}])", 2, -2, 21, 3, 14},
        {R"([{"id": 1, "CashValue": 0, "EnergyValue": 0}])", 0, 0, 0, 0, 0},
        {R"([{"id": 2, "CashValue": 3, "EnergyValue": 2}])", 7, -7, 0, 7, 0},
    };
    for (const auto& c : cases) {
        // Each case needs a new layer, because a mixconfig row once found is kept and the next
        // case would still use the old rates.
        GameLayer fresh;
        GameLayer::UseTables({{"mixconfig", c.rows}});
        EXPECT_EQ(UserUtils::Gem2Cash(7), c.gem2Cash7) << c.rows;
        EXPECT_EQ(UserUtils::Gem2Cash(-7), c.gem2CashMinus7) << c.rows;
        EXPECT_EQ(UserUtils::Cash2Gem(7), c.cash2Gem7) << c.rows;
        EXPECT_EQ(UserUtils::Gem2Enegy(7), c.gem2Enegy7) << c.rows;
        EXPECT_EQ(UserUtils::Enegy2Gem(7), c.enegy2Gem7) << c.rows;
    }
}

TEST_F(UserDataTest, LevelLookUpsReadTheLevelTable) {
    EXPECT_EQ(UserUtils::GetMaxLevel(), 10u);
    // The levels 0 and 11 lie outside the ten rows and read as 0, the same value that level 1 has.
    EXPECT_EQ(UserUtils::GetExpOfLevel(0), 0u);
    EXPECT_EQ(UserUtils::GetExpOfLevel(3), 300u);
    EXPECT_EQ(UserUtils::GetExpOfLevel(11), 0u);
}
