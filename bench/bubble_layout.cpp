// One bubble layout run over 20, 60 and 200 overlapping markers in a 1080 × 1200 area, a quarter of
// them pinned marks, beside the same law over plain float arrays for the same steps. Each iteration
// times both; "per_plain" is the layout's time over the plain one's, "steps" the steps run and
// "identical" 1 when both end on the same bits.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "BubbleLayoutFixture.h"
#include "Timed.h"
#include "platform/engine/Engine.h"
#include "screens/forcegraph/BubbleFDG.h"
#include "screens/forcegraph/UIFDGNode.h"

namespace {

using Type = UIFDGNode::UIFDGNodeType;

struct Scene {
    std::vector<std::unique_ptr<SizedMarker>> markers;
    std::vector<const UIFDGNode*> list;
    std::vector<plainlayout::Marker> plain;
};

// Bubbles first, then the marks, as the decorating screen offers them.
Scene MakeScene(int count) {
    std::mt19937 random(20261227);
    std::uniform_real_distribution<float> x(0, 1080), y(0, 1200), size(90, 130);
    Scene scene;
    const int pinned = count / 4;
    for (int i = 0; i < count; ++i) {
        const Type type = i < count - pinned ? Type::Bubble : Type::NotOwnedMark;
        const float px = x(random), py = y(random), s = size(random);
        auto marker = std::make_unique<SizedMarker>(engine::SceneObject::Create("Marker"), i + 1, type, s);
        marker->SetPosition({px, py, 0}, SceneObjectWrapper::Self);
        scene.list.push_back(marker.get());
        scene.markers.push_back(std::move(marker));
        scene.plain.push_back({px, py, s, type != Type::Bubble});
    }
    return scene;
}

void BM_BubbleLayoutBesidePlainArrays(benchmark::State& state) {
    engine::Engine engine;
    const Scene scene = MakeScene(static_cast<int>(state.range(0)));
    BubbleFDG layout;
    std::vector<float> reported;
    plainlayout::Result plain;
    std::chrono::nanoseconds layoutTime{0};
    std::chrono::nanoseconds plainTime{0};
    for (auto _ : state) {
        reported.clear();
        layoutTime += Timed([&] {
            layout.StartSimulatePos(scene.list, [&](Type, int, const forcegraph::AbstractVector& position) {
                reported.push_back(position.x);
                reported.push_back(position.y);
            });
        });
        plainTime += Timed([&] { plain = plainlayout::Run(scene.plain); });
        benchmark::DoNotOptimize(reported.data());
        benchmark::DoNotOptimize(plain.x.data());
    }
    std::vector<float> expected;
    for (std::size_t i = 0; i < scene.plain.size(); ++i) {
        if (scene.plain[i].pinned) continue;
        expected.push_back(plain.x[i]);
        expected.push_back(plain.y[i]);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["steps"] = plain.steps;
    state.counters["layout_us"] = static_cast<double>(layoutTime.count()) / iterations / 1000;
    state.counters["plain_us"] = static_cast<double>(plainTime.count()) / iterations / 1000;
    state.counters["per_plain"] =
        static_cast<double>(layoutTime.count()) / static_cast<double>(plainTime.count());
    state.counters["identical"] = reported == expected ? 1 : 0;
}
BENCHMARK(BM_BubbleLayoutBesidePlainArrays)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
