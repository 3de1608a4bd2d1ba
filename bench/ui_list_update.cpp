// One frame of UIList::Update (a refresh, which walks every slot) while a 4-column grid scrolls one row
// per frame, over 1,000 and 10,000 entries; the counters give the cells and slots alive after one
// scroll from end to end.
#include <benchmark/benchmark.h>

#include <any>
#include <string>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "ui/list/UIList.h"

namespace {

// OnUse only stores the number and the other callbacks are empty, so the measured time is almost
// all the list's own work.
class BenchCell : public UIListItem<int> {
protected:
    void OnInit(UISceneObjectWrapper&) override {}
    void OnDispose() override {}
    void OnUse(const int& data) override { shown = data; }
    void OnExecute(const int&) override {}
    void OnSelected(bool) override {}

private:
    int shown = 0;
};

using List = UIList<BenchCell, int>;

// The benchmark looks up Viewport/Content and Viewport/Content/Cell by path, so these names must
// change together with it. Four columns take 4 * 220 + 3 * 20 = 940 of the content's 1000 width.
engine::Ref<engine::SceneObject> GridScene() {
    return engine::Template::Parse(R"({"kind":"template","root":{"name":"List","rect":{"sizeDelta":[1000,1000]},
        "components":[{"type":"ScrollRect","content":"Viewport/Content","viewport":"Viewport"}],
        "children":[{"name":"Viewport","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"pivot":[0,1],"sizeDelta":[0,0]},"children":[
          {"name":"Content","rect":{"anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],"sizeDelta":[1000,0]},
           "components":[{"type":"GridLayoutGroup","cellSize":[220,200],"spacing":[20,10],"constraint":"FixedColumnCount","constraintCount":4}],
           "children":[{"name":"Cell","rect":{"sizeDelta":[220,200]},"children":[{"name":"Label","components":[{"type":"Text"}]}]}]}]}]}})")
        ->Instantiate();
}

void BM_UIListUpdateWhileScrolling(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the scene references and the list.
    engine::Engine engine;
    const int entries = static_cast<int>(state.range(0));
    const auto view = GridScene();
    const auto content = view->GetTransform()->Find("Viewport/Content");
    List list(view, "Viewport/Content/Cell", UIListBase::LayoutGroup::Grid);
    std::vector<int> data(entries);
    for (int i = 0; i < entries; ++i) data[i] = i;
    list.SetDatas(data);
    content->SetLocalPosition({0, 0, 0});

    const float row = list.Rows().cellSize + list.Rows().spacing;
    // Rounds up to whole rows: 1,000 entries give 250, 10,000 give 2,500. The 4 must match
    // constraintCount in GridScene.
    const int rows = (entries + 3) / 4;
    int current = 0;
    for (auto _ : state) {
        // Timing starts at row 1. After the last row the index wraps to 0, so that one frame jumps
        // back over the whole grid.
        current = (current + 1) % rows;
        content->SetLocalPosition({0, row * static_cast<float>(current), 0});
        list.Update(UIListBase::kUpdateInterval);
    }
    // The objects alive after a scroll from one end to the other.
    for (int r = 0; r < rows; ++r) {
        // The timed loop can stop at any row; this full pass keeps the counters from depending on
        // the iteration count.
        content->SetLocalPosition({0, row * static_cast<float>(r), 0});
        list.Update(UIListBase::kUpdateInterval);
    }
    size_t attached = 0;
    // A slot without an item adds nothing here; cells waiting in the pool are added below.
    for (const auto& slot : list.Slots()) attached += slot->HasItem() ? 1 : 0;
    state.counters["slots"] = static_cast<double>(list.Slots().size());
    state.counters["cells"] = static_cast<double>(attached + list.Pool().size());
    list.Dispose();
}
BENCHMARK(BM_UIListUpdateWhileScrolling)->Arg(1000)->Arg(10000);

}  // namespace
