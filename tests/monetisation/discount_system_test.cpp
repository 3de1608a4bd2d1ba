/*
 * Checks a timed sale: when it runs, which discount a shop item gets and how its countdown is
 * reported. The test sets the server clock through now, feeds the sale in with ServerDataBack and
 * collects the countdown events, which Update raises, in milliseconds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "monetisation/DiscountSystem.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "support/EngineFixture.h"

namespace {

using MirelSDK::APIEnvironment;

// Times are in milliseconds since the epoch, and the sale lasts 3'600'000 ms, which is one hour.
constexpr uint64_t kStart = 1'700'000'000'000;
constexpr uint64_t kEnd = kStart + 3'600'000;
// Shop id 2 has two rows on purpose, with 100 and 50, to show that the first one is used.
constexpr const char* kConfig =
    R"({"shopConfig":[{"id":1,"Shop_id":2,"Bonus_Gem":100,"Note":null},{"id":2,"Shop_id":2,"Bonus_Gem":50},)"
    R"({"id":3,"Shop_id":4,"Bonus_Gem":300}]})";

// The sale on a server clock the test sets (the heartbeat's offset stays 0).
class DiscountSystemTest : public EngineFixture {
protected:
    DiscountSystemTest() {
        APIEnvironment::CurrentTimeMillis = [this] { return now; };
        MirelSDK::APIManager::Instance();
        discount.onCountTime.Add([this](TimeSpan remaining) { events.push_back(remaining.TotalMilliseconds()); });
    }
    // The clock function is global and captures this fixture, so it must be put back before the
    // fixture is gone.
    ~DiscountSystemTest() override { APIEnvironment::Reset(); }

    void StartSale() { discount.ServerDataBack(true, "sale-1", kStart, kEnd, kConfig, false); }

    uint64_t now = kStart - 1;
    DiscountSystem discount;
    std::vector<double> events;
};

TEST_F(DiscountSystemTest, TheSaleRunsFromItsStartToItsEndInclusive) {
    StartSale();
    const std::pair<uint64_t, bool> cases[] = {{kStart - 1, false}, {kStart, true}, {kEnd, true}, {kEnd + 1, false}};
    for (const auto& [at, running] : cases) {
        now = at;
        EXPECT_EQ(discount.IsInActivityTime(), running) << at;
        EXPECT_EQ(discount.GetDiscount(discount.IsInActivityTime(), discount.GetListShopId(), 2), running ? 100 : 0);
    }
    EXPECT_EQ(discount.GetListShopId(), (std::vector<int>{2, 2, 4}));
    EXPECT_EQ(discount.GetTableLimitedTimeDiscountByShopId(2)->Bonus_Gem, 100);
    EXPECT_FALSE(discount.GetTableLimitedTimeDiscountByShopId(3));

    // A logout keeps the times but empties the rows.
    now = kStart + 10;
    discount.OnLogout();
    EXPECT_TRUE(discount.IsInActivityTime());
    EXPECT_TRUE(discount.GetListShopId().empty());
    // Even when told that the sale runs and the shop id is listed, the discount is 0 because the
    // row itself is gone.
    EXPECT_EQ(discount.GetDiscount(true, {2}, 2), 0);

    // A failed request is a sale that never runs.
    discount.ServerDataBack(false, "", 0, 0, "", false);
    EXPECT_FALSE(discount.IsInActivityTime());
}

TEST_F(DiscountSystemTest, TheCountdownTicksEveryFifthOfASecondAndOweOneZeroSpan) {
    // With no sale a single zero is sent at the first update, without waiting for 0.2 s, so
    // listeners can clear their display; later updates stay silent.
    discount.Update(0.1f);
    EXPECT_EQ(events, (std::vector<double>{0}));
    discount.Update(0.1f);
    EXPECT_EQ(events.size(), 1u);

    now = kStart;
    StartSale();
    events.clear();
    // Four frames of 0.1 s make 0.4 s and so two ticks.
    for (int frame = 0; frame < 4; ++frame) discount.Update(0.1f);
    EXPECT_EQ(events, (std::vector<double>{3'600'000, 3'600'000}));
    // A long frame gives one tick and not two. The 0.3 s left over is dropped, so the 0.1 s after
    // it is not enough for another.
    discount.Update(0.5f);
    discount.Update(0.1f);
    EXPECT_EQ(events.size(), 3u) << "the time beyond 0.2 s is dropped";

    now = kEnd + 1;
    events.clear();
    for (int frame = 0; frame < 5; ++frame) discount.Update(0.5f);
    EXPECT_EQ(events, (std::vector<double>{0}));
}

}  // namespace
