/*
 * Checks a list that shows many data through a few pooled cells, first as range arithmetic, then
 * on a scroll view built from JSON text. Each datum has a slot; Update compares the content's
 * position with two ranges, attaches cells to slots in the show range and sends those outside the
 * keep range back to the pool. The tests build a view with Make, move it with ScrollContent and
 * call Update by hand to make the list follow. The cells write into one shared CellLog, which
 * tells a reused cell from a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/engine/Engine.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "support/EngineFixture.h"
#include "ui/list/UIList.h"
#include "ui/list/UIListRanges.h"

namespace {

// What the cells of a test list did, shared through the list's context.
struct CellLog {
    int inits = 0;
    int disposes = 0;
    std::vector<std::pair<int, bool>> selections;  // (index, selected)
};

class TestCell : public UIListItem<int> {
public:
    // OnUse stores the datum and OnExecute its negative, so the sign tells which of them ran last;
    // a datum of 0 looks the same for both.
    int shown = -1;

protected:
    void OnInit(UISceneObjectWrapper&) override { ++Log().inits; }
    void OnDispose() override { ++Log().disposes; }
    void OnUse(const int& data) override { shown = data; }
    void OnExecute(const int& data) override { shown = -data; }
    void OnSelected(bool selected) override { Log().selections.emplace_back(_index, selected); }

private:
    // The context must hold exactly a shared pointer to a CellLog, or any_cast throws. The
    // reference stays valid after the temporary pointer goes, because the context keeps its own
    // copy.
    CellLog& Log() { return *std::any_cast<std::shared_ptr<CellLog>>(_context); }
};

using List = UIList<TestCell, int>;

// Disposes its list when it goes, as the screens do.
class ListOwner : public engine::Component {
public:
    std::unique_ptr<List> list;

protected:
    void OnDestroy() override { list->Dispose(); }
};
using Layout = UIListBase::LayoutGroup;
using Type = UIListBase::ListType;

std::vector<int> Numbers(int count) {
    std::vector<int> numbers(count);
    for (int i = 0; i < count; ++i) numbers[i] = i;
    return numbers;
}

TEST(UIListRangesTest, ShowAndKeepRanges) {
    struct Case {
        UIListRows rows;
        float scrolled;
        UIListIndexRange show, keep;
    };
    // The ranges are item indexes with both ends included, and may run past the data. A row takes
    // 200 + 10 = 210: at 2100 the first visible row is 10 and the last is 14 (3100 / 210 = 14.8).
    // Show adds a row on each side, 9 to 15, and keep one more, 8 to 16. With four columns the
    // ends are multiplied by 4, so -1 and 5 become -4 and 20, the first item of row 5.
    const std::vector<Case> cases{
        {{200, 10, 0, 1}, 0, {-1, 5}, {-2, 6}},
        {{200, 10, 0, 1}, 2100, {9, 15}, {8, 16}},
        {{200, 10, 0, 4}, 0, {-4, 20}, {-8, 24}},
        {{200, 10, 20, 1}, 0, {-2, 5}, {-3, 6}},  // the inset moves the first row down
    };
    for (const Case& c : cases) {
        const UIListRanges ranges = c.rows.Ranges(c.scrolled, 1000);
        EXPECT_EQ(ranges.show, c.show) << c.scrolled << " x" << c.rows.groupCount;
        EXPECT_EQ(ranges.keep, c.keep) << c.scrolled << " x" << c.rows.groupCount;
    }
    // The insets go off and one spacing is added back: (1000 - 20 - 20 + 20) / (220 + 20) = 4.08,
    // cut to 4. A width of 200 gives 0.75, which is raised to 1.
    EXPECT_EQ(UIListFlexibleColumns(1000, 20, 20, 20, 220), 4);
    EXPECT_EQ(UIListFlexibleColumns(200, 20, 20, 20, 220), 1);  // narrower than a cell: still one column
    // With four columns item 7 is in row 1, so the offset is 20 + 210 = 230. A group count of 0 is
    // taken as one column.
    EXPECT_FLOAT_EQ((UIListRows{200, 10, 20, 4}.OffsetOf(7)), 230);
    EXPECT_FLOAT_EQ((UIListRows{200, 10, 20, 0}.OffsetOf(7)), 20 + 210 * 7);
}

// A scroll view "List" whose viewport is 1000 by 1000 and whose content holds one cell template
// 200 high. Vertical: the content has a vertical layout (spacing 10); Grid: a grid of 220 by 200
// cells with spacing 20 by 10, insets 20 each side, flexible or 4 columns; BagAndShop: the content sits
// in a holder 2000 high.
class UIListTest : public EngineFixture {
protected:
    engine::Ref<engine::SceneObject> Scene(Layout layout, Type type, const std::string& constraint = "FixedColumnCount",
                                           float viewportWidth = 1000) {
        const std::string group =
            layout == Layout::Vertical
                ? R"({"type":"VerticalLayoutGroup","spacing":10,"childControlHeight":false})"
                : R"({"type":"GridLayoutGroup","cellSize":[220,200],"spacing":[20,10],"padding":[20,20,20,0],"constraint":")" +
                      constraint + R"(","constraintCount":4})";
        const std::string content = R"({"name":"Content","rect":{"anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],"sizeDelta":[1000,0]},
            "components":[)" + group + R"(],
            "children":[{"name":"Cell","rect":{"anchorMin":[0,1],"anchorMax":[0,1],"sizeDelta":[220,200]},
                         "components":[{"type":"LayoutElement","preferredHeight":200}]}]})";
        // For BagAndShop the scroll view moves the holder, and the content with its cells lies one
        // level deeper, so the paths in Make change with the type.
        const std::string inner =
            type == Type::Common ? content
                                 : R"({"name":"Holder","rect":{"anchorMin":[0,1],"anchorMax":[0,1],"pivot":[0,1],"sizeDelta":[1000,2000]},
                                      "children":[)" + content + "]}";
        const std::string scrollContent = type == Type::Common ? "Viewport/Content" : "Viewport/Holder";
        const std::string path = R"({"kind":"template","root":{"name":"List","rect":{"sizeDelta":[)" +
                                 std::to_string(viewportWidth) + R"(,1000]},
            "components":[{"type":"ScrollRect","content":")" + scrollContent + R"(","viewport":"Viewport"}],
            "children":[{"name":"Viewport","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"pivot":[0,1],"sizeDelta":[0,0]},"children":[)" +
                                 inner + "]}]}}";
        return engine::Template::Parse(path)->Instantiate();
    }

    // Leaves content_ on the view made last, so in a test with several lists ScrollContent moves
    // the newest one. The content is put at rest before the list is built on it.
    std::unique_ptr<List> Make(Layout layout, Type type = Type::Common, const std::string& constraint = "FixedColumnCount",
                               float viewportWidth = 1000) {
        const auto view = Scene(layout, type, constraint, viewportWidth);
        const std::string cell = type == Type::Common ? "Viewport/Content/Cell" : "Viewport/Holder/Content/Cell";
        content_ = view->GetTransform()->Find(type == Type::Common ? "Viewport/Content" : "Viewport/Holder/Content")->GetSceneObject();
        ScrollContent(0);  // at rest: the content's top at the viewport's top
        return std::make_unique<List>(view, cell, layout, log_, type);
    }

    void ScrollContent(float y) {
        auto transform = content_->GetTransform();
        transform->SetLocalPosition({transform->LocalPosition().x, y, 0});
    }
    static std::vector<int> Attached(const List& list) {
        std::vector<int> indexes;
        for (size_t i = 0; i < list.Slots().size(); ++i)
            if (list.Slots()[i]->HasItem()) indexes.push_back(static_cast<int>(i));
        return indexes;
    }
    static std::vector<int> Range(int first, int last) {
        std::vector<int> range;
        for (int i = first; i <= last; ++i) range.push_back(i);
        return range;
    }

    std::shared_ptr<CellLog> log_ = std::make_shared<CellLog>();
    engine::Ref<engine::SceneObject> content_;
};

TEST_F(UIListTest, CellsAttachInTheShowRangeAndLeaveOutsideTheKeepRange) {
    auto list = Make(Layout::Vertical);
    ASSERT_TRUE(list->IsReady());
    EXPECT_FLOAT_EQ(list->Rows().cellSize, 200);
    list->SetDatas(Numbers(100));
    EXPECT_EQ(list->Slots().size(), 100u);
    list->Update(0);
    EXPECT_EQ(Attached(*list), Range(0, 5));

    ScrollContent(2100);
    // Two steps of 0.05 s add up to the 0.1 s after which the ranges are looked at again; the
    // first Update after SetDatas needed no wait.
    list->Update(0.05f);
    EXPECT_EQ(Attached(*list), Range(0, 5));  // before the interval
    list->Update(0.05f);
    EXPECT_EQ(Attached(*list), Range(9, 15));
    EXPECT_EQ(log_->inits, 7);  // six came back from the pool
    EXPECT_EQ(std::static_pointer_cast<TestCell>(list->Slots()[12]->GetItem())->shown, 12);

    // One row back: 8 attaches, 15 lies between the ranges and keeps its cell, 16 gets none.
    ScrollContent(1890);
    // 1890 is nine rows of 210, so show is 8 to 14 and keep is 7 to 15. No cell leaves and the
    // pool is empty, so an eighth cell has to be made.
    list->Update(0.1f);
    EXPECT_EQ(Attached(*list), Range(8, 15));
    EXPECT_TRUE(list->Pool().empty());
    EXPECT_EQ(log_->inits, 8);
}

TEST_F(UIListTest, SlotsAndCellsAreReusedAcrossDataSets) {
    auto list = Make(Layout::Vertical);
    list->SetDatas(Numbers(100));
    list->Update(0);
    const auto slot50 = list->Slots()[50]->Slot();

    // Fewer data switch the surplus slots off instead of destroying them, which is why slot 50 is
    // the same object when 100 data return.
    list->SetDatas(Numbers(10));
    EXPECT_EQ(list->Slots().size(), 100u);
    EXPECT_TRUE(list->Slots()[9]->Slot()->ActiveSelf());
    EXPECT_FALSE(list->Slots()[10]->Slot()->ActiveSelf());
    EXPECT_EQ(list->Pool().size(), 6u);  // every cell leaves on new data
    list->Update(0);
    EXPECT_EQ(Attached(*list), Range(0, 5));

    list->ClearDatas();
    EXPECT_TRUE(Attached(*list).empty());
    EXPECT_FALSE(list->Slots()[0]->Slot()->ActiveSelf());
    EXPECT_EQ(list->Pool().size(), 6u);
    int value = 0;
    EXPECT_FALSE(list->GetSelectedData(value));

    list->SetDatas(Numbers(100));
    list->Update(0);
    EXPECT_EQ(list->Slots()[50]->Slot(), slot50);
    EXPECT_EQ(log_->inits, 6);
    // Six cells leave at the second SetDatas and six at ClearDatas; the third SetDatas finds none
    // attached.
    EXPECT_EQ(log_->disposes, 12);
}

TEST_F(UIListTest, ASelectionOffScreenIsToldWhenItsCellAttaches) {
    auto list = Make(Layout::Vertical);
    list->SetDatas(Numbers(100));
    ScrollContent(2100);
    list->Update(0);
    const size_t told = log_->selections.size();
    list->Select(3);
    EXPECT_EQ(log_->selections.size(), told);  // no cell shows datum 3
    int value = -1;
    EXPECT_TRUE(list->GetSelectedData(value));
    EXPECT_EQ(value, 3);

    log_->selections.clear();
    ScrollContent(0);
    list->Update(0.1f);
    EXPECT_NE(std::find(log_->selections.begin(), log_->selections.end(), std::make_pair(3, true)),
              log_->selections.end());
    list->Select(4);
    // The old cell is told that it lost the selection before the new one is told, so the entry for
    // 4 is the last.
    EXPECT_EQ(log_->selections.back(), std::make_pair(4, true));
    EXPECT_NE(std::find(log_->selections.begin(), log_->selections.end(), std::make_pair(3, false)),
              log_->selections.end());
    list->ResetCurrentSelect();
    EXPECT_FALSE(list->GetSelectedData(value));

    list->AllItemsExecute();
    EXPECT_EQ(std::static_pointer_cast<TestCell>(list->Slots()[2]->GetItem())->shown, -2);
    list->ApplyData();
    EXPECT_EQ(std::static_pointer_cast<TestCell>(list->Slots()[2]->GetItem())->shown, 2);
}

TEST_F(UIListTest, GridRangesAndColumns) {
    auto fixed = Make(Layout::Grid);
    fixed->SetDatas(Numbers(100));
    fixed->Update(0);
    EXPECT_EQ(Attached(*fixed), Range(0, 20));
    EXPECT_EQ(fixed->Rows().groupCount, 4);

    auto flexible = Make(Layout::Grid, Type::Common, "Flexible");
    EXPECT_EQ(flexible->Rows().groupCount, 4);
    const auto grid = content_->GetComponent<engine::GridLayoutGroup>();
    // The list turns the flexible grid into a fixed one with the count it worked out, so that the
    // layout and the list's index arithmetic agree on the rows.
    EXPECT_EQ(grid->constraint, engine::GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->constraintCount, 4);

    auto narrow = Make(Layout::Grid, Type::Common, "Flexible", 200);
    EXPECT_EQ(narrow->Rows().groupCount, 1);
    narrow->ScrollTo(7, 0);
    EXPECT_FLOAT_EQ(content_->GetTransform()->LocalPosition().y, 20 + 210 * 7);
}

TEST_F(UIListTest, ScrollToAnIndex) {
    auto shop = Make(Layout::Grid, Type::BagAndShop);
    const auto scroll = shop->GetSceneObject()->GetComponent<engine::ScrollRect>();
    shop->ScrollTo(7, 40);
    // Item 7 is in row 1 at 20 + 210 = 230. With the extra 40 that is 270 of the holder's 2000,
    // and 1 - 0.135 = 0.865. The Common list below sets the content's position directly and leaves
    // the 40 out.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.865f, 1e-4f);

    auto common = Make(Layout::Grid);
    common->ScrollTo(7, 40);
    EXPECT_FLOAT_EQ(content_->GetTransform()->LocalPosition().y, 230);
}

TEST_F(UIListTest, DisposeReleasesSlotsAndCells) {
    auto list = Make(Layout::Vertical);
    list->SetDatas(Numbers(20));
    list->Update(0);
    ScrollContent(2100);
    list->Update(0.1f);  // 6 cells pooled, 1 attached... and more
    const size_t pooled = list->Pool().size();
    const size_t attached = Attached(*list).size();
    const int disposesBefore = log_->disposes;
    const auto slotObject = list->Slots()[0]->Slot();

    // A second cell on an occupied slot is refused.
    const auto occupied = list->Slots()[10].get();
    ASSERT_TRUE(occupied->HasItem());
    const auto held = occupied->GetItem();
    occupied->AddItem(std::make_shared<TestCell>());
    EXPECT_EQ(occupied->GetItem(), held);
    EXPECT_TRUE(CapturedLog().Contains("UIListSlot.AddContent, already has a content"));

    list->Dispose();
    Frames(1);
    EXPECT_FALSE(slotObject);
    EXPECT_TRUE(list->Slots().empty());
    EXPECT_TRUE(list->Pool().empty());
    // Attached cells are pooled (one OnDispose), then every pooled cell is released (one more).
    EXPECT_EQ(log_->disposes, disposesBefore + static_cast<int>(attached) * 2 + static_cast<int>(pooled));
    EXPECT_EQ(content_->GetTransform()->ChildCount(), 1);  // the hidden cell template alone
}

TEST_F(UIListTest, AnOwnerDisposingItsListAsItGoesTakesTheCellsWithIt) {
    auto list = Make(Layout::Vertical);
    list->SetDatas(Numbers(20));
    list->Update(0);
    ScrollContent(2100);
    list->Update(0.1f);
    // The references are collected before the list moves into the window, as the local pointer is
    // null afterwards. Dispose then runs while the window is being destroyed, and the cells it
    // takes off their slots must not outlive the window.
    std::vector<engine::Ref<engine::SceneObject>> cells;
    for (const auto& slot : list->Slots()) {
        if (slot->HasItem()) cells.push_back(slot->GetItem()->Object());
    }
    ASSERT_FALSE(cells.empty());
    for (const auto& cell : list->Pool()) cells.push_back(cell->Object());
    const engine::Ref<engine::SceneObject> window = content_->GetTransform()->Root()->GetSceneObject();
    window->AddComponent<ListOwner>()->list = std::move(list);

    engine::Destroy(window);
    Frames(2);
    EXPECT_FALSE(window);
    for (size_t index = 0; index < cells.size(); ++index) EXPECT_FALSE(cells[index]) << "cell " << index;
}

TEST_F(UIListTest, AMissingTemplateLeavesTheListUnusable) {
    const auto view = Scene(Layout::Vertical, Type::Common);
    // Built directly, because Make fills in the cell path itself. A list that is not ready ignores
    // data and updates instead of failing.
    List list(view, "Viewport/Content/Nothing", Layout::Vertical, log_);
    EXPECT_FALSE(list.IsReady());
    EXPECT_TRUE(CapturedLog().Contains("UIList: no cell template at Viewport/Content/Nothing"));
    list.SetDatas(Numbers(3));
    list.Update(1);
    EXPECT_TRUE(list.Slots().empty());
}

}  // namespace
