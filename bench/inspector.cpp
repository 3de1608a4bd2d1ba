// The object inspector over a composite of 100 mixed fields, opened three levels deep, and the collection
// editor over an open 27,000-element list and a 10,000-entry dictionary under a search text: one layout
// pass and one click pass each, against a baseline pass that issues the same controls as plain labels;
// and a sweep of the editor's cache over 1,000 states.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "devtools/inspector/Inspector.h"
#include "devtools/inspector/collections/GUIContainerTools.h"
#include "devtools/inspector/reflect/TypeBuilder.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/gui/ImmediateGui.h"

namespace {

using engine::GuiEventType;
using engine::ImmediateGui;

// 25 ints, 25 floats, 25 texts, 24 truth values and a child: 100 fields.
struct Mixed {
    // The empty braces give zeros, empty texts and false. The child stays null unless set, which
    // is what ends the tree.
    std::array<int, 25> ints{};
    std::array<float, 25> floats{};
    std::array<std::string, 25> texts{};
    std::array<bool, 24> flags{};
    std::shared_ptr<Mixed> child;
};

// Registers one field per array element, named by prefix and index: with "int" and 25 elements the
// names run from int0 to int24. The member and the index are template arguments, so each lambda
// captures nothing and the unary plus can turn it into a plain function pointer.
template <class T, size_t N, std::array<T, N> Mixed::*Member, size_t... I>
void AddFields(reflect::TypeBuilder<Mixed>& builder, const std::string& prefix, std::index_sequence<I...>) {
    (builder.Field(prefix + std::to_string(I), +[](Mixed& mixed) -> T& { return (mixed.*Member)[I]; }), ...);
}

// The local static runs its initialiser once, on the first call, so building many OpenTree objects
// still registers the type a single time.
void RegisterMixed() {
    static const bool registered = [] {
        auto builder = reflect::TypeBuilder<Mixed>::Class("Bench.Mixed").Creatable();
        AddFields<int, 25, &Mixed::ints>(builder, "int", std::make_index_sequence<25>());
        AddFields<float, 25, &Mixed::floats>(builder, "float", std::make_index_sequence<25>());
        AddFields<std::string, 25, &Mixed::texts>(builder, "text", std::make_index_sequence<25>());
        AddFields<bool, 24, &Mixed::flags>(builder, "flag", std::make_index_sequence<24>());
        builder.Field("child", &Mixed::child);
        return true;
    }();
    (void)registered;
}

struct OpenTree {
    OpenTree() {
        RegisterMixed();
        // Three objects are linked, and the third has no child, so the open tree holds 3 x 100 =
        // 300 fields.
        root = std::make_shared<Mixed>();
        root->child = std::make_shared<Mixed>();
        root->child->child = std::make_shared<Mixed>();
        value = reflect::ValueTraits<std::shared_ptr<Mixed>>::Read(root, reflect::Value());
        // Fold state is kept by path, with the field name added after a dot for each level. These
        // strings must match the "root" path given to Inspect and the "child" field name, or a
        // level would stay closed and the passes would measure less.
        for (const char* path : {"root", "root.child", "root.child.child"}) inspector.isFoldout[path] = true;
    }
    void Pass(GuiEventType type) {
        ImmediateGui::BeginPass(type);
        inspector.Inspect("root", "root", value);
        ImmediateGui::EndPass();
    }

    engine::Engine engine;
    DataInspector::Inspector inspector;
    std::shared_ptr<Mixed> root;
    reflect::Value value;
};

void BM_InspectorLayoutPass(benchmark::State& state) {
    OpenTree tree;
    for (auto _ : state) tree.Pass(GuiEventType::Layout);
    // Read after the loop, so it describes the last layout pass and adds nothing to the timing.
    state.counters["controls"] = static_cast<double>(ImmediateGui::LastLayout().size());
}
BENCHMARK(BM_InspectorLayoutPass);

void BM_InspectorClickPass(benchmark::State& state) {
    OpenTree tree;
    // A layout pass has to come first, because the control index is looked up in what that pass
    // laid out. Occurrences count from zero, so 2 means the third flag23, one for each open level.
    tree.Pass(GuiEventType::Layout);
    const int deepToggle = ImmediateGui::IndexOf("flag23", 2);
    for (auto _ : state) {
        // The click is set before the input pass that is to receive it, and each iteration sets a
        // new one.
        ImmediateGui::Click(deepToggle);
        tree.Pass(GuiEventType::Input);
    }
}
BENCHMARK(BM_InspectorClickPass);

// The list open at its first group of 900 and that group's first group of 30; the dictionary searched
// for "7" (the filter already applied).
struct OpenCollections {
    OpenCollections() {
        list = std::make_shared<std::vector<int>>(27'000);
        map = std::make_shared<std::map<std::string, int>>();
        // Keys run from key0 to key9999. Of these, 10,000 - 9^4 = 3,439 contain a 7, so the search
        // text leaves a large but partial set.
        for (int i = 0; i < 10'000; ++i) (*map)["key" + std::to_string(i)] = i;
        listValue = reflect::ValueTraits<std::shared_ptr<std::vector<int>>>::Read(list, reflect::Value());
        mapValue = reflect::ValueTraits<std::shared_ptr<std::map<std::string, int>>>::Read(map, reflect::Value());
        // The groups nest: 27,000 elements make 30 groups of 900, and each of those makes 30
        // groups of 30. Opening list[0~899] and then list[0~29] brings the first 30 elements into
        // view.
        for (const char* path : {"list", "list[0~899]", "list[0~29]", "map"}) inspector.isFoldout[path] = true;
        Pass(GuiEventType::Layout);
        // The list and the map each have a search box. Occurrence 1 is the second label, the
        // map's, and the text field is the control right after it. The layout pass above supplies
        // these indices, and the input pass below takes the text.
        ImmediateGui::Type(ImmediateGui::IndexOf("Search: ", 1) + 1, "7");
        Pass(GuiEventType::Input);
        // Moving the clock on and running two more layout passes lets the search settle here, so
        // the timed passes start with the filter in force.
        engine::Clock::Advance(std::chrono::seconds(2));
        Pass(GuiEventType::Layout);
        Pass(GuiEventType::Layout);
    }
    void Pass(GuiEventType type) {
        ImmediateGui::BeginPass(type);
        inspector.Inspect("list", "list", listValue);
        inspector.Inspect("map", "map", mapValue);
        ImmediateGui::EndPass();
    }

    engine::Engine engine;
    DataInspector::Inspector inspector;
    std::shared_ptr<std::vector<int>> list;
    std::shared_ptr<std::map<std::string, int>> map;
    reflect::Value listValue;
    reflect::Value mapValue;
};

void BM_CollectionsLayoutPass(benchmark::State& state) {
    OpenCollections open;
    for (auto _ : state) open.Pass(GuiEventType::Layout);
    state.counters["controls"] = static_cast<double>(ImmediateGui::LastLayout().size());
}
BENCHMARK(BM_CollectionsLayoutPass);

void BM_CollectionsClickPass(benchmark::State& state) {
    OpenCollections open;
    // Found in the constructor's last layout. No layout pass runs inside the loop, so the index
    // goes on referring to that same layout.
    const int group = ImmediateGui::IndexOf("30, ...");
    for (auto _ : state) {
        ImmediateGui::Click(group);
        open.Pass(GuiEventType::Input);
    }
}
BENCHMARK(BM_CollectionsClickPass);

void BM_CacheSweepOver1000States(benchmark::State& state) {
    engine::Engine engine;
    DataInspector::Inspector inspector;
    // The vector holds the lists for the whole benchmark, so none of them dies while its state is
    // in the cache. Each one is a separate object inspected under its own path.
    std::vector<std::shared_ptr<std::vector<int>>> lists(1'000);
    ImmediateGui::BeginPass(GuiEventType::Layout);
    for (size_t i = 0; i < lists.size(); ++i) {
        lists[i] = std::make_shared<std::vector<int>>(1);
        const std::string path = "list" + std::to_string(i);
        inspector.isFoldout[path] = true;
        inspector.Inspect(path, path, reflect::ValueTraits<std::shared_ptr<std::vector<int>>>::Read(lists[i], reflect::Value()));
    }
    ImmediateGui::EndPass();
    // Wraps the first list again under a path of its own. The timed pass thus draws just one open
    // list of one element, which keeps drawing cheap beside the sweep over the whole cache.
    const reflect::Value probe = reflect::ValueTraits<std::shared_ptr<std::vector<int>>>::Read(lists[0], reflect::Value());
    inspector.isFoldout["probe"] = true;
    for (auto _ : state) {
        engine::Clock::Advance(std::chrono::seconds(1));  // every pass starts a new second: one sweep
        ImmediateGui::BeginPass(GuiEventType::Layout);
        inspector.Inspect("probe", "probe", probe);
        ImmediateGui::EndPass();
    }
    // Taken after the loop, so it shows how many states the sweeps left, not how many were
    // created.
    state.counters["states"] = static_cast<double>(DataInspector::GUIContainerTools::guiCache.size());
}
BENCHMARK(BM_CacheSweepOver1000States);

// Baseline: the same number of controls issued as labels in one row each.
void BM_PlainLabelsLayoutPass(benchmark::State& state) {
    // The tree is drawn once only to learn its control count. The number is copied before the loop
    // because every baseline pass produces a layout of its own.
    OpenTree tree;
    tree.Pass(GuiEventType::Layout);
    const size_t controls = ImmediateGui::LastLayout().size();
    for (auto _ : state) {
        ImmediateGui::BeginPass(GuiEventType::Layout);
        for (size_t i = 0; i < controls; ++i) {
            ImmediateGui::BeginHorizontal();
            ImmediateGui::Label("label");
            ImmediateGui::EndHorizontal();
        }
        ImmediateGui::EndPass();
    }
}
BENCHMARK(BM_PlainLabelsLayoutPass);

}  // namespace
