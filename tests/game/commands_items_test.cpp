/*
 * Checks the item commands against the local server and the client's catalogue of goods. Tests
 * that need them load the catalogue or a bag first, since later commands answer from that cache or
 * compare a reply with the player's state. Results come back through a callback or through goods
 * dispatched to listeners registered by request type, and the requests the server received show
 * whether a command used the network at all. The last test drives the dispatching directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <vector>

#include "GameTestSupport.h"
#include "framework/GlobalData.h"
#include "game/commands/CMDDelegate.h"
#include "game/commands/ServerCMD.h"
#include "game/player/CachedItemData.h"

namespace {

class ItemCommandsTest : public GameTest {
protected:
    // ASSERT_TRUE leaves only this helper, so after a failed load the calling test is marked as
    // failed but still runs on.
    void LoadCatalogue() {
        bool loaded = false;
        ServerCMD::GetAllItemData([&](bool ok) { loaded = ok; });
        ASSERT_TRUE(Until([&] { return loaded; }));
    }
    // Registers a listener of Request's dispatched goods that appends their ids to `ids`.
    template <class Request>
    static auto CollectDispatched(std::vector<int32_t>& ids) {
        // The listener keeps a reference to ids, so the vector must outlive the registration;
        // callers pass the returned token to UnRegister.
        return CMDDelegate::Instance().Register<Request>([&ids](const std::any& data, const CMDDelegate::Args&) {
            for (const auto& goods : std::any_cast<ServerCMD::GoodsList>(data)) ids.push_back(goods->itemID());
        });
    }
    // Uses EXPECT_TRUE because gtest's ASSERT macros need a function that returns void. The result
    // is null if no answer came in time.
    std::shared_ptr<SGetBag> LoadBag() {
        std::shared_ptr<SGetBag> reply;
        bool answered = false;
        ServerCMD::GetBagAll([&](const std::any& data) {
            answered = true;
            reply = std::any_cast<std::shared_ptr<SGetBag>>(data);
        });
        EXPECT_TRUE(Until([&] { return answered; }));
        return reply;
    }
    // Changes the bag on the server only. The client keeps its old balances until a command's
    // reply brings this bag over.
    void ServerBag(uint32_t exp, uint32_t cash, uint32_t gem,
                   std::vector<std::pair<std::string, uint32_t>> items = {}) {
        Bag bag;
        bag.set_exp(exp);
        bag.set_cash(cash);
        bag.set_gem(gem);
        for (const auto& [key, count] : items) (*bag.mutable_items())[key] = count;
        Server().Bags().SetBag(player, bag);
    }
};

}  // namespace

TEST_F(ItemCommandsTest, TheCatalogueKeepsReplyOrderAndTheExtraRewardIsStoredBeforeTheBag) {
    LoadCatalogue();
    // 100 and 200 come last, so a container sorted by id would fail here.
    EXPECT_EQ(CachedItemData::Instance().GetAllGoods().Keys(),
              (std::vector<int32_t>{10001, 10002, 20001, 30001, 40001, 100, 200}));
    EXPECT_EQ(CachedItemData::Instance().Shop().size(), 7u);

    Reward extra;
    extra.set_reward_id(1003);
    extra.set_reward_num(30);
    Server().Bags().SetExtraReward(extra, 1);
    ServerBag(0, 100, 5);
    const auto reply = LoadBag();
    ASSERT_TRUE(reply);
    EXPECT_EQ(game.User().Cash(), 100);
    ASSERT_EQ(UISeam::Recorder().RewardPanels().size(), 1u);
    EXPECT_EQ(UISeam::Recorder().RewardPanels()[0].items.at(0).reward_num(), 30u)
        << "the panel shows this reply's reward";
    // Confirming the panel is what sends the claim. The bag held 5 gems and the reward adds 30,
    // hence the 35 awaited next.
    UISeam::Recorder().RewardPanels()[0].onClickSure();
    ASSERT_TRUE(Until([&] { return game.User().Gem() == 35; })) << "the claim's bag is applied";
    EXPECT_EQ(Received<CExtraReward>().size(), 1u);
}

TEST_F(ItemCommandsTest, EveryLevelGainedByAPurchaseAsksForItsAward) {
    LoadCatalogue();
    ServerBag(300, 5000, 0);
    LoadBag();
    ASSERT_EQ(game.User().Level(), 3u);
    // The client still holds 300 experience, level 3, when the server's bag jumps to 1000. The
    // purchase's reply is therefore where the client first sees the gain, and it asks for the
    // awards of levels 4 and 5, one request each.
    ServerBag(1000, 5000, 0);
    bool bought = false;
    ServerCMD::BuyGoods(
        30001, [&](bool ok) { bought = ok; }, std::any());
    ASSERT_TRUE(Until([&] { return Received<CLevelUpReward>().size() == 2; }));
    EXPECT_TRUE(bought);
    // The two requests travel on connections of their own, so the server may take them in either order.
    std::vector<uint32_t> levels;
    for (const CLevelUpReward& request : Received<CLevelUpReward>()) levels.push_back(request.level());
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (std::vector<uint32_t>{4, 5}));
    EXPECT_TRUE(CachedItemData::Instance().Bag().contains(30001));
}

TEST_F(ItemCommandsTest, ListsComeFromTheCatalogueWhenItHoldsThem) {
    std::vector<int32_t> dispatched;
    const auto token = CollectDispatched<CListItems>(dispatched);
    // The catalogue has not been loaded in this test, so this first call has to ask the server.
    ServerCMD::GetShopList(1, 7, 7);
    ASSERT_TRUE(Until([&] { return !dispatched.empty(); }));
    EXPECT_EQ(dispatched, (std::vector<int32_t>{10001, 10002}));
    ASSERT_EQ(Received<CListItems>().size(), 1u);
    EXPECT_EQ(Received<CListItems>()[0].item_material(), 0u) << "material and colour are not sent";

    dispatched.clear();
    ServerCMD::GetShopList(1, 0, 0);
    EXPECT_EQ(dispatched, (std::vector<int32_t>{10001, 10002})) << "answered at once from the catalogue";
    EXPECT_EQ(Received<CListItems>().size(), 1u);
    CMDDelegate::Instance().UnRegister<CListItems>(token);

    std::vector<int32_t> byIds;
    bool answered = false;
    const auto collect = [&](const std::any& data) {
        answered = true;
        byIds.clear();
        for (const auto& goods : std::any_cast<ServerCMD::GoodsList>(data)) byIds.push_back(goods->itemID());
    };
    // The goods come back in the order of the ids asked for, not in the order 10001, 10002 in
    // which they were listed before.
    ServerCMD::GetGoodsFormIdList({10002, 10001}, collect);
    EXPECT_EQ(byIds, (std::vector<int32_t>{10002, 10001}));
    // Reset because the call above already set it; the wait below would otherwise end at once.
    answered = false;
    // 40001 was not in the shop list fetched above, and one missing id is enough to send a
    // request. The earlier call, with both ids known, sent none, so the count stays at one.
    ServerCMD::GetGoodsFormIdList({10001, 40001}, collect);
    ASSERT_TRUE(Until([&] { return answered; }));
    EXPECT_EQ(byIds, (std::vector<int32_t>{10001, 40001}));
    EXPECT_EQ(Received<CListItemsByIds>().size(), 1u);
}

TEST_F(ItemCommandsTest, TheBagListWalksItsIdsInTheOrderTheyWereAddedAndKeepsEachOnce) {
    LoadCatalogue();
    InsertionOrderedIds& bag = CachedItemData::Instance().Bag();
    EXPECT_TRUE(bag.insert(10002));
    EXPECT_TRUE(bag.insert(10001));
    // A repeated insert returns false and leaves the id at its first position, which is why 10002
    // still leads the dispatched list.
    EXPECT_FALSE(bag.insert(10002));
    EXPECT_EQ(bag.size(), 2u);
    std::vector<int32_t> dispatched;
    const auto token = CollectDispatched<CListBagItems>(dispatched);
    ServerCMD::GetBagFiltraitList(1, 0, 0);
    // The listener can go right after the call because the goods were dispatched before it
    // returned.
    CMDDelegate::Instance().UnRegister<CListBagItems>(token);
    EXPECT_EQ(dispatched, (std::vector<int32_t>{10002, 10001}));
    EXPECT_TRUE(Received<CListBagItems>().empty()) << "answered from the catalogue";
}

TEST_F(ItemCommandsTest, DispatchRunsTheRecallFirstAndEachRegistration) {
    std::vector<std::string> order;
    auto& delegates = CMDDelegate::Instance();
    const auto listener = [&](const std::any& data, const CMDDelegate::Args&) {
        order.push_back(data.has_value() ? "listener" : "listener(null)");
    };
    const auto first = delegates.Register<CGetBag>(listener);
    // Registering the same listener again adds a second entry with its own token, so one dispatch
    // calls it twice and each token removes one entry.
    const auto second = delegates.Register<CGetBag>(listener);
    const ServerCMD::Recall recall = [&](const std::any&) { order.push_back("recall"); };
    ServerCMD::FunctionInvoke(CGetBag::descriptor(), 1, recall);
    EXPECT_EQ(order, (std::vector<std::string>{"recall", "listener", "listener"}));

    order.clear();
    delegates.UnRegister<CGetBag>(first);
    // A null recall is skipped, and the remaining listener still runs, with an empty any.
    ServerCMD::FunctionInvoke(CGetBag::descriptor(), std::any(), nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"listener(null)"}));
    // The listener refers to locals of this test, so it must not stay registered after the test
    // ends.
    delegates.UnRegister<CGetBag>(second);
}
