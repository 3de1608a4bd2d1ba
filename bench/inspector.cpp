// The object inspector over a composite of 100 mixed fields, opened three levels deep: one layout
// pass and one click pass, against a baseline pass that issues the same controls as plain labels.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "devtools/inspector/Inspector.h"
#include "devtools/inspector/reflect/TypeBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/gui/ImmediateGui.h"

namespace {

using engine::GuiEventType;
using engine::ImmediateGui;

// 25 ints, 25 floats, 25 texts, 24 truth values and a child: 100 fields.
struct Mixed {
    std::array<int, 25> ints{};
    std::array<float, 25> floats{};
    std::array<std::string, 25> texts{};
    std::array<bool, 24> flags{};
    std::shared_ptr<Mixed> child;
};

template <class T, size_t N, std::array<T, N> Mixed::*Member, size_t... I>
void AddFields(reflect::TypeBuilder<Mixed>& builder, const std::string& prefix, std::index_sequence<I...>) {
    (builder.Field(prefix + std::to_string(I), +[](Mixed& mixed) -> T& { return (mixed.*Member)[I]; }), ...);
}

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
        root = std::make_shared<Mixed>();
        root->child = std::make_shared<Mixed>();
        root->child->child = std::make_shared<Mixed>();
        value = reflect::ValueTraits<std::shared_ptr<Mixed>>::Read(root, reflect::Value());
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
    state.counters["controls"] = static_cast<double>(ImmediateGui::LastLayout().size());
}
BENCHMARK(BM_InspectorLayoutPass);

void BM_InspectorClickPass(benchmark::State& state) {
    OpenTree tree;
    tree.Pass(GuiEventType::Layout);
    const int deepToggle = ImmediateGui::IndexOf("flag23", 2);
    for (auto _ : state) {
        ImmediateGui::Click(deepToggle);
        tree.Pass(GuiEventType::Input);
    }
}
BENCHMARK(BM_InspectorClickPass);

// Baseline: the same number of controls issued as labels in one row each.
void BM_PlainLabelsLayoutPass(benchmark::State& state) {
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
