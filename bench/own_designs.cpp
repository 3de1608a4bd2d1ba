// The own-design reply of 500 designs of 20 items each, handled as the command facade handles it (each
// design wrapped with its items as goods, the catalogue checked for every item, the designs put into the
// finished-design cache and the own-design list replaced), beside parsing the same reply bytes alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGameWorld.h"
#include "game/cache/CachedDataAllFinishedSolution.h"
#include "game/commands/ServerCMD.h"
#include "game/player/CachedItemData.h"
#include "home/home_api.pb.h"

namespace {

// One set of reply bytes feeds both benchmarks: the first parses it once before timing and hands
// the same message to ServerCMD in every iteration, the second parses it each time. Handling is
// thus timed without parsing, and both report designs per second. CatalogueItem builds the
// catalogue entries as well as the items inside the designs, so an id carries the same fields in
// both places.
constexpr int kDesigns = 500;
constexpr int kItemsPerDesign = 20;
constexpr int kCatalogue = 1000;

Item CatalogueItem(int id) {
    Item item;
    item.set_item_id(static_cast<uint32_t>(id));
    item.set_item_name("item " + std::to_string(id));
    item.set_item_type(100102);
    item.set_item_price_type("1002");
    item.set_item_price(static_cast<uint32_t>(100 + id % 50));
    item.set_resource_url("models/item_" + std::to_string(id));
    item.set_thumbnail_url("icons/item_" + std::to_string(id) + ".png");
    return item;
}

std::string OwnDesignBytes() {
    SListCommittedFinishedRecord reply;
    for (int n = 0; n < kDesigns; ++n) {
        RoomDetail& design = *reply.add_records();
        // The trailing n makes each record id unique, while the room ids repeat after 20. For n =
        // 21 the record is "1-101-21" in room 101.
        design.set_record_id("1-" + std::to_string(100 + n % 20) + "-" + std::to_string(n));
        design.set_room_id(static_cast<uint32_t>(100 + n % 20));
        design.set_player_id(1);
        design.set_status(n % 2 ? FINISHED : COMMITTED);
        design.set_result_img_url("http://127.0.0.1/room_img/design-" + std::to_string(n) + ".jpg");
        design.set_small_result_img_url("http://127.0.0.1/room_img/design-" + std::to_string(n) +
                                        "-small.jpg");
        // Item ids stay within 1 to 1000, the range FillCatalogue caches: n = 1 and i = 2 give (37
        // + 22) % 1000 + 1 = 60. Within a design the ids differ, as i * 11 reaches only 209.
        for (int i = 0; i < kItemsPerDesign; ++i)
            *design.add_room_items() = CatalogueItem((n * 37 + i * 11) % kCatalogue + 1);
    }
    return reply.SerializeAsString();
}

void FillCatalogue() {
    for (int id = 1; id <= kCatalogue; ++id)
        CachedItemData::Instance().CacheGoods(
            id, std::make_shared<Goods>(std::make_shared<Item>(CatalogueItem(id))));
}

void BM_HandleOwnDesigns(benchmark::State& state) {
    BenchGameWorld world;
    FillCatalogue();
    auto reply = std::make_shared<SListCommittedFinishedRecord>();
    reply->ParseFromString(OwnDesignBytes());
    for (auto _ : state) ServerCMD::OnCommitedAndFinishedSolutionList(reply);
    state.SetItemsProcessed(state.iterations() * kDesigns);
    // The same reply is handled many times, so a count of exactly 500 also shows that the list was
    // replaced and not added to.
    if (CachedDataAllFinishedSolution::Instance().GetFinishedCount() != kDesigns)
        state.SkipWithError("the own-design list was not taken");
}
BENCHMARK(BM_HandleOwnDesigns)->Unit(benchmark::kMillisecond);

void BM_ParseOwnDesigns(benchmark::State& state) {
    const std::string bytes = OwnDesignBytes();
    for (auto _ : state) {
        // A new message each time, so its construction and destruction are timed and no memory is
        // reused from the previous parse.
        SListCommittedFinishedRecord reply;
        benchmark::DoNotOptimize(reply.ParseFromString(bytes));
    }
    state.SetItemsProcessed(state.iterations() * kDesigns);
}
BENCHMARK(BM_ParseOwnDesigns)->Unit(benchmark::kMillisecond);

}  // namespace
