/*
 * Drives the design commands against scripted server replies and checks what they leave in the
 * caches and hand to their callbacks. The own-design list goes through the finished-design cache,
 * which tells its listeners, while wrapping a single design also fills the item catalogue. Both
 * caches are singletons that outlive a test, so the fixture takes its listener back at the end.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game/cache/CachedDataAllFinishedSolution.h"
#include "game/commands/ServerCMD.h"
#include "game/player/CachedItemData.h"

namespace {

// The room is fixed at 102, and the items keep the order given.
RoomDetail Design(const std::string& recordId,
                  std::vector<std::pair<uint32_t, uint32_t>> itemsAndPrices = {}) {
    RoomDetail detail;
    detail.set_record_id(recordId);
    detail.set_room_id(102);
    for (const auto& [id, price] : itemsAndPrices) {
        Item& item = *detail.add_room_items();
        item.set_item_id(id);
        item.set_item_price(price);
    }
    return detail;
}

class DesignCommandsTest : public GameTest {
protected:
    DesignCommandsTest()
        : token(CachedDataAllFinishedSolution::Instance().RegisterOnMySolutionUpdate(
              [this](const std::vector<std::string>& ids) { updates.push_back(ids); })) {}
    // The cache outlives the test.
    ~DesignCommandsTest() override {
        // The listener captures this test, so it must not stay registered once the test is gone.
        CachedDataAllFinishedSolution::Instance().UnRegisterOnMySolutionUpdate(token);
    }
    // The own-design list answered with these records.
    void OwnDesigns(const std::vector<std::string>& ids) {
        auto reply = std::make_shared<SListCommittedFinishedRecord>();
        for (const std::string& id : ids) *reply->add_records() = Design(id);
        // Takes away the reply of an earlier call, so that each call is answered with its own
        // records.
        Server().ClearScript("CListCommittedFinishedRecord");
        Server().Script("CListCommittedFinishedRecord", {.reply = reply});
        ServerCMD::GetCommitedAndFinishedSolutionList();
        // Waits until the cache holds exactly these ids in this order, since the command returns
        // before the reply has come.
        ASSERT_TRUE(Until([&] { return CachedDataAllFinishedSolution::Instance().GetMySolution() == ids; }));
    }

    // Declared before the token, so it is already built when the constructor registers the
    // listener that writes to it.
    std::vector<std::vector<std::string>> updates;
    engine::EventToken token;
};

}  // namespace

// Going from a, b, c to d, e, f keeps the size at 3 and tells nobody, although the ids differ. The
// fourth design changes the size and is told, which makes two updates from three lists.
TEST_F(DesignCommandsTest, TheOwnDesignListTellsItsListenersOnlyWhenItsSizeChanges) {
    OwnDesigns({"a", "b", "c"});
    OwnDesigns({"d", "e", "f"});
    OwnDesigns({"d", "e", "f", "g"});
    EXPECT_EQ(updates, (std::vector<std::vector<std::string>>{{"a", "b", "c"}, {"d", "e", "f", "g"}}));
    const CachedDataAllFinishedSolution& cache = CachedDataAllFinishedSolution::Instance();
    EXPECT_EQ(cache.GetFinishedCount(), 4);
    // The own list no longer names this design, yet it can still be looked up by id.
    ASSERT_TRUE(cache.GetSolution("a")) << "designs are kept";
    EXPECT_EQ(cache.GetSolution("a")->RecordPlaceId(), 0);
}

TEST_F(DesignCommandsTest, WrappingADesignAddsOnlyTheItemsTheCatalogueLacks) {
    auto item = std::make_shared<Item>();
    item->set_item_id(40);
    item->set_item_price(15);
    CachedItemData::Instance().CacheGoods(40, std::make_shared<Goods>(item));
    // Item 40 is in the catalogue at 15 and in the design at 99, so the catalogue keeps 15. Item
    // 41 is new and enters it at 7.
    const auto solution =
        ServerCMD::GetSolution(std::make_shared<RoomDetail>(Design("r", {{40, 99}, {41, 7}})), 1);
    EXPECT_EQ(CachedItemData::Instance().GetGoodsById(40)->itemPrice(), 15u);
    ASSERT_TRUE(CachedItemData::Instance().GetGoodsById(41));
    EXPECT_EQ(CachedItemData::Instance().GetGoodsById(41)->itemPrice(), 7u);
    ASSERT_EQ(solution->Items().size(), 2u);
    EXPECT_EQ(solution->Items()[0]->itemPrice(), 99u) << "the design keeps its own copy";
    // Setting the score writes through to the wrapped message.
    solution->Score(4.5f);
    EXPECT_EQ(solution->Detail().score(), 4.5f);
}

// A failure still calls back, in two forms: the top list hands on an empty Solutions value, and
// the single design an any without a value, which must be checked before it is cast.
TEST_F(DesignCommandsTest, FailedDesignQueriesHandOnAnEmptyListAndNoDesign) {
    Server().Script("CGetTopRecord", {.errnoCode = 32});
    Server().Script("CGetFinishedRecord", {.errnoCode = 32});
    std::vector<std::string> answers;
    ServerCMD::GetTop10Solution(102, [&](const std::any& data) {
        answers.push_back(std::to_string(std::any_cast<ServerCMD::Solutions>(data).size()) + " designs");
    });
    ServerCMD::GetPlayerFinishedSolutionByBoomId(
        102, [&](const std::any& data) { answers.push_back(data.has_value() ? "a design" : "no design"); });
    ASSERT_TRUE(Until([&] { return answers.size() == 2; }));
    // The two replies may come in either order, so the answers are sorted before they are
    // compared.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"0 designs", "no design"}));
}
