/*
 * Runs purchases through ShopInterface::Buy with balances that cover the price, fall short of it
 * or are not checked beforehand. Balances sets the money on the server and fetches it, Buy
 * collects the answers, and the tests press buttons by calling the callbacks of the recorded
 * boxes. A purchase can answer twice: false when a box is shown, then true once an exchange has
 * led to the purchase. Answers that need no server reply are checked right after Buy, the others
 * after AwaitAnswers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameTestSupport.h"
#include "game/commands/ServerCMD.h"
#include "game/player/CachedItemData.h"
#include "game/player/ShopInterface.h"

namespace {

// Purchases over the shipped tables (CashValue 2) and the fixture's catalogue: 10002 costs 40 gems, 30001
// costs 300 cash.
class ShopInterfaceTest : public GameTest {
protected:
    ShopInterfaceTest() {
        bool loaded = false;
        // The catalogue has to be there before the first Buy, since the price and its currency are
        // read from it.
        ServerCMD::GetAllItemData([&](bool ok) { loaded = ok; });
        EXPECT_TRUE(Until([&] { return loaded; }));
    }

    void Balances(uint32_t cash, uint32_t gem) {
        Bag bag;
        bag.set_cash(cash);
        bag.set_gem(gem);
        Server().Bags().SetBag(player, bag);
        bool answered = false;
        // The new balances are only on the server until the client fetches its bag. Without this,
        // Buy would check the price against the old ones.
        ServerCMD::GetBagAll([&](const std::any&) { answered = true; });
        EXPECT_TRUE(Until([&] { return answered; }));
    }

    // Buys and records every answer.
    void Buy(int32_t itemId) {
        ShopInterface::Instance().Buy(
            itemId, [this](bool ok) { answers.push_back(ok); }, 12, 3);
    }
    bool AwaitAnswers(size_t count) {
        return Until([&] { return answers.size() >= count; });
    }
    const std::vector<GameUI::MsgBox>& Boxes() { return UISeam::Recorder().MsgBoxes(); }

    std::vector<bool> answers;
};

}  // namespace

TEST_F(ShopInterfaceTest, GemsThatCoverThePriceBuyAtOnceAndTooFewShowTheGemLackBox) {
    Balances(0, 39);
    Buy(10002);
    EXPECT_EQ(answers, std::vector<bool>{false});
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].content, "&key.UI_ITEM_BUY_FAILEDLACKGEM_Content");
    // The sure button leads to a gem page. Calling that page's callback is what then records the
    // lack call.
    Boxes()[0].clickSure();
    ASSERT_EQ(ShopMonetisation::Recorder().gemPages.size(), 1u);
    ShopMonetisation::Recorder().gemPages[0].second();
    ASSERT_EQ(ShopMonetisation::Recorder().lackCalls.size(), 1u);
    EXPECT_EQ(ShopMonetisation::Recorder().lackCalls[0].nodeId, 3);
    EXPECT_TRUE(Received<CBuyItem>().empty());

    // Exactly the price is enough: 40 gems buy the item and leave 0.
    Balances(0, 40);
    Buy(10002);
    // `answers` still holds the false of the first attempt, so the second purchase is awaited as
    // answer 2.
    ASSERT_TRUE(AwaitAnswers(2));
    EXPECT_EQ(answers.back(), true);
    EXPECT_EQ(game.User().Gem(), 0);
    EXPECT_EQ(game.User().GetItemOwnedCount(10002), 5);
    EXPECT_EQ(UISeam::Recorder().Hints(), std::vector<std::string>{"&key.UI_ITEM_BUY_SUCCESS_Content"});
    EXPECT_EQ(ShopMonetisation::Recorder().boughtItems, std::vector<int32_t>{10002});
}

TEST_F(ShopInterfaceTest, ShortCashIsOfferedForGemsThenExchangedAndBought) {
    // 300 cash are needed and 250 are there. The missing 50 cost 50 * 2 = 100 gems, which is just
    // what the player has.
    Balances(250, 100);
    Buy(30001);
    EXPECT_EQ(answers, std::vector<bool>{false});
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, "&key.UI_POPUP_CONFIRM_Title");
    EXPECT_TRUE(Boxes()[0].showBtnClose && Boxes()[0].canBackClose);
    Boxes()[0].clickSure();
    ASSERT_TRUE(AwaitAnswers(2));
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    ASSERT_EQ(Received<CCurExchange>().size(), 1u);
    const CCurExchange exchange = Received<CCurExchange>()[0];
    EXPECT_EQ(exchange.use_cur_id(), 1003u);
    EXPECT_EQ(exchange.use_amount(), 100u);
    EXPECT_EQ(exchange.get_cur_id(), 1002u);
    EXPECT_EQ(Received<CBuyItem>().size(), 1u);

    // The changes of the exchange and the purchase come in one list, so the purchase's two are
    // picked out by their reason.
    ASSERT_TRUE(Until([&] { return ReceivedItemChanges().size() >= 4; }));
    std::vector<BiEventHome::ItemChange> purchase;
    for (const auto& change : ReceivedItemChanges()) {
        if (change.reason() == BiEventHome::ITEM_CHANGE_REASON_BUY_DECOR) purchase.push_back(change);
    }
    ASSERT_EQ(purchase.size(), 2u);
    EXPECT_EQ(purchase[0].item(), BiEventHome::ITEM_DECOR);
    EXPECT_EQ(purchase[0].amount(), 5);
    EXPECT_EQ(purchase[0].room_id(), 12u);
    EXPECT_EQ(purchase[1].item(), BiEventHome::ITEM_CASH);
    EXPECT_EQ(purchase[1].amount(), -300);
    // The reported balance is the one before the price is taken: 250 plus the 50 exchanged, not
    // the 0 that is left.
    EXPECT_EQ(purchase[1].current(), 300u);
}

TEST_F(ShopInterfaceTest, TooFewGemsForTheExchangeShowTheGemLackBoxAndClosingOffersTheAd) {
    // One gem less than the 100 that the missing 50 cash cost.
    Balances(250, 99);
    Buy(30001);
    Boxes()[0].clickSure();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].content, "&key.UI_ITEM_BUY_FAILEDLACKGEM_Content");
    Boxes()[0].clickClose();
    EXPECT_EQ(ShopMonetisation::Recorder().lackCalls.size(), 1u);
    // Leaves time for a wrongly sent exchange to arrive; checked at once, the empty list would
    // prove little.
    Frames(5);
    EXPECT_TRUE(Received<CCurExchange>().empty());
}

TEST_F(ShopInterfaceTest, OtherCurrenciesBuyWithoutACheckAndARefusalAnswersFalse) {
    // One price type that is no number and one that is neither gems (1003) nor cash (1002). For
    // both, Buy skips its own balance check and the server decides.
    for (const char* priceType : {"abc", "1001"}) {
        // Works on a copy, because goods share their item and a change in place would reach
        // whoever else holds it.
        auto item = std::make_shared<Item>(CachedItemData::Instance().GetGoodsById(30001)->item());
        item->set_item_price_type(priceType);
        CachedItemData::Instance().CacheGoods(30001, std::make_shared<Goods>(item));
        answers.clear();
        UISeam::Recorder().Clear();
        Balances(10, 0);
        Buy(30001);
        ASSERT_TRUE(AwaitAnswers(1)) << priceType;
        EXPECT_EQ(answers, std::vector<bool>{false}) << "the server refuses: too little cash";
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].content, "&key.UI_ITEM_BUY_FAILED_Content");
    }
    EXPECT_EQ(Received<CBuyItem>().size(), 2u);

    answers.clear();
    // An id that the catalogue does not know is answered with false at once, without waiting for
    // the server.
    Buy(99999);
    EXPECT_EQ(answers, std::vector<bool>{false});
}
