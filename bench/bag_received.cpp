// The player state taking a reply's bag of 2,000 items (OnBagReceived: the walk of the items in wire
// order, the bag's rebuild and the bag event to one listener), beside parsing the same SGetBag bytes
// alone, and beside noting the reply's wire order as the request pipeline does after each parse.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchGameWorld.h"
#include "home/home_api.pb.h"
#include "protocol/MapWireOrder.h"

namespace {

constexpr int kItems = 2000;

// The reply's bytes with its item entries in a scrambled id order, one entry per serialised part.
std::string BagReplyBytes() {
    SGetBag head;
    head.mutable_bag()->set_exp(1000);
    head.mutable_bag()->set_cash(5000);
    head.mutable_bag()->set_gem(300);
    std::string bytes = head.SerializeAsString();
    for (int i = 0; i < kItems; ++i) {
        SGetBag part;
        (*part.mutable_bag()->mutable_items())[std::to_string((i * 7919) % kItems + 1)] = 1 + i % 5;
        bytes += part.SerializeAsString();
    }
    return bytes;
}

void BM_ParseBagReplyOnly(benchmark::State& state) {
    const std::string bytes = BagReplyBytes();
    for (auto _ : state) {
        SGetBag reply;
        benchmark::DoNotOptimize(reply.ParseFromString(bytes));
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ParseBagReplyOnly)->Unit(benchmark::kMicrosecond);

void BM_RecordWireOrder(benchmark::State& state) {
    const std::string bytes = BagReplyBytes();
    const auto reply = std::make_shared<SGetBag>();
    reply->ParseFromString(bytes);
    for (auto _ : state) MapWireOrder::Record(reply, bytes);
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_RecordWireOrder)->Unit(benchmark::kMicrosecond);

void BM_OnBagReceived(benchmark::State& state) {
    BenchGameWorld world;
    const std::string bytes = BagReplyBytes();
    const auto reply = std::make_shared<SGetBag>();
    reply->ParseFromString(bytes);
    MapWireOrder::Record(reply, bytes);
    const std::shared_ptr<Bag> bag(reply, reply->mutable_bag());
    size_t listened = 0;
    world.User().RegisterOnPackageUpdate([&](const std::vector<int32_t>& ids) { listened += ids.size(); });
    for (auto _ : state) world.User().OnBagReceived(bag);
    if (listened != static_cast<size_t>(state.iterations()) * kItems)
        state.SkipWithError("the bag event did not carry every item");
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_OnBagReceived)->Unit(benchmark::kMicrosecond);

}  // namespace
