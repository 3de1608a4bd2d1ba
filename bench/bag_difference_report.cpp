// A reward reply whose 2,000-item bag changes every count and balance, handled as the command facade
// handles a daily award (the bag-difference report of every change to analytics, then the bag applied),
// beside applying the same bags alone. The two bags alternate, so every pass changes everything.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGameWorld.h"
#include "game/commands/BagDifferenceReport.h"
#include "game/player/CachedItemData.h"
#include "home/home_api.pb.h"
#include "protocol/MapWireOrder.h"

namespace {

constexpr int kItems = 2000;

// A daily-award reply's bag with every item at `count`, as parsed and recorded by the request pipeline.
std::shared_ptr<Bag> RewardBag(uint32_t count) {
    SDailyReward head;
    head.mutable_bag()->set_cash(1000 * count);
    head.mutable_bag()->set_gem(50 * count);
    head.mutable_bag()->set_energy(10 * count);
    std::string bytes = head.SerializeAsString();
    for (int i = 0; i < kItems; ++i) {
        SDailyReward part;
        (*part.mutable_bag()->mutable_items())[std::to_string((i * 7919) % kItems + 1)] = count;
        bytes += part.SerializeAsString();
    }
    auto reply = std::make_shared<SDailyReward>();
    reply->ParseFromString(bytes);
    MapWireOrder::Record(reply, bytes);
    return std::shared_ptr<Bag>(reply, reply->mutable_bag());
}

void FillCatalogue() {
    for (int id = 1; id <= kItems; ++id) {
        auto item = std::make_shared<Item>();
        item->set_item_id(static_cast<uint32_t>(id));
        item->set_item_type(100102);
        CachedItemData::Instance().CacheGoods(id, std::make_shared<Goods>(item));
    }
}

void BM_ReportThenApply(benchmark::State& state) {
    BenchGameWorld world;
    FillCatalogue();
    const std::shared_ptr<Bag> bags[] = {RewardBag(1), RewardBag(2)};
    size_t pass = 0;
    for (auto _ : state) {
        const std::shared_ptr<Bag>& bag = bags[pass++ % 2];
        BagDifferenceReport::Send(*bag, BiEventHome::ITEM_CHANGE_REASON_DAILY_BONUS,
                                  BiEventHome::GAME_POSITION_NONE, 0);
        world.User().OnBagReceived(bag);
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ReportThenApply)->Unit(benchmark::kMillisecond);

void BM_ApplyOnly(benchmark::State& state) {
    BenchGameWorld world;
    FillCatalogue();
    const std::shared_ptr<Bag> bags[] = {RewardBag(1), RewardBag(2)};
    size_t pass = 0;
    for (auto _ : state) world.User().OnBagReceived(bags[pass++ % 2]);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ApplyOnly)->Unit(benchmark::kMillisecond);

}  // namespace
