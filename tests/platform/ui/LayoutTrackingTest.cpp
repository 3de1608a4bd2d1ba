// The frame's layout runs only what changed, and the cached rectangles follow every change: after each
// change and one frame, the rectangles and positions equal those of a full layout computed afresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Lifecycle.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectCache.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Tweens.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/ui_test_scene.h"
#include "support/EngineFixture.h"

using namespace uitest;

namespace {

using Object = engine::Ref<engine::SceneObject>;

engine::Ref<engine::RectTransform> RectOf(const Object& object) {
    return engine::RectTransform::Of(object);
}

// Every object's rectangle and local position, in the tree's order.
struct Layout {
    // The three lists run in parallel: index i of each belongs to the same object.
    std::vector<std::string> names;
    std::vector<engine::Rect> rects;
    std::vector<glm::vec3> positions;

    // Compares floats exactly, so a layout of only the changed parts must give the very values of
    // a full one, not merely close ones.
    bool operator==(const Layout&) const = default;
};

// Goes depth first, a parent before its children and these in sibling order. A reordering
// therefore changes the list of names too, and the object passed in is the first entry, which the
// scrolling test relies on.
void Read(const engine::Transform& transform, Layout& layout) {
    const Object object = transform.GetSceneObject();
    layout.names.push_back(object->Name());
    layout.rects.push_back(RectOf(object)->GetRect());
    layout.positions.push_back(transform.LocalPosition());
    for (int i = 0; i < transform.ChildCount(); ++i) Read(*transform.GetChild(i), layout);
}

// Lets the test library print both layouts readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Layout& layout) {
    for (size_t i = 0; i < layout.names.size(); ++i) {
        const engine::Rect& r = layout.rects[i];
        const glm::vec3& p = layout.positions[i];
        out << "\n  " << layout.names[i] << " rect (" << r.x << ", " << r.y << ", " << r.width << ", " << r.height
            << ") at (" << p.x << ", " << p.y << ")";
    }
    return out;
}

// Root canvas "UI" > "Panel" (stretched, inset) > "List" (a vertical group with a fitter; rows A, B with a
// LayoutElement, C, and a stretching "Fill" inside A) and "Grid" (a grid of four cells); beside it a
// root "Floating" without a canvas, holding a stretched "Inner".
struct Scene {
    Object ui, panel, list, a, b, c, fill, grid, floating, inner;
    engine::Ref<engine::VerticalLayoutGroup> stack;

    Scene() {
        ui = MakeCanvas("UI", 0);
        // Once both anchors are stretched below, the size is taken relative to the parent: a
        // canvas of 1080 by 1920 gives a panel of 980 by 1720.
        panel = MakeBox(ui, "Panel", {0, 0}, {-100, -200});
        RectOf(panel)->SetAnchorMin({0, 0});
        RectOf(panel)->SetAnchorMax({1, 1});
        list = MakeBox(panel, "List", {0, 300}, {400, 0});
        stack = list->AddComponent<engine::VerticalLayoutGroup>();
        // Left, right, top and bottom. With rows of 40, 60 and 20 and two gaps of 4, the list
        // becomes 5 + 40 + 4 + 60 + 4 + 20 + 5 = 138 high, and its rows 400 - 20 = 380 wide.
        stack->padding = {10, 10, 5, 5};
        stack->spacing = 4;
        stack->childControlWidth = true;
        stack->childControlHeight = true;
        list->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
        a = MakeBox(list, "A", {0, 0}, {50, 40});
        b = MakeBox(list, "B", {0, 0}, {50, 30});
        // The wish of 60 counts instead of the box's own height of 30.
        b->AddComponent<engine::LayoutElement>()->preferredHeight = 60;
        c = MakeBox(list, "C", {0, 0}, {50, 20});
        fill = MakeBox(a, "Fill", {0, 0}, {-4, -4});
        RectOf(fill)->SetAnchorMin({0, 0});
        RectOf(fill)->SetAnchorMax({1, 1});
        grid = MakeBox(panel, "Grid", {0, -300}, {330, 200});
        auto cells = grid->AddComponent<engine::GridLayoutGroup>();
        // A width of 330 holds (330 + 10) / 110 = 3 columns, so the four cells take two rows.
        cells->cellSize = {100, 50};
        cells->spacing = {10, 10};
        for (int i = 0; i < 4; ++i) MakeBox(grid, "Cell" + std::to_string(i), {0, 0}, {1, 1});
        floating = engine::SceneObject::Create("Floating");
        RectOf(floating)->SetSizeDelta({200, 100});
        // Stretched below, so it measures 180 by 80 inside the 200 by 100 root.
        inner = MakeBox(floating, "Inner", {0, 0}, {-20, -20});
        RectOf(inner)->SetAnchorMin({0, 0});
        RectOf(inner)->SetAnchorMax({1, 1});
    }

    // Reads both roots, because "Floating" is not under the canvas and a walk from "UI" would miss
    // it.
    Layout Now() const {
        Layout layout;
        for (const Object& root : {ui, floating}) Read(*root->GetTransform(), layout);
        return layout;
    }

    // A full layout from rectangles computed afresh.
    Layout Full() const {
        // The cache goes first, or the rebuild could start from the stale rectangles the tests
        // look for. Although the method is const, it lays out the live objects, so a caller must
        // copy the state it wants to compare beforehand.
        engine::RectCache::DropAll();
        for (const Object& root : {ui, floating}) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(root));
        return Now();
    }
};

struct Change {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::function<void(Scene&)> apply;
    // False for a change that the next layout undoes, where the result must equal the layout
    // before it.
    bool movesTheLayout = true;
};

// The entries reach the layout by different routes: rectangle setters, the object tree,
// components, values assigned directly on a component, and the screen size.
const Change kChanges[] = {
    {"PanelAnchors", [](Scene& s) { RectOf(s.panel)->SetAnchorMax({0.8f, 1}); }},
    {"RowSize", [](Scene& s) { RectOf(s.a)->SetSizeDelta({50, 90}); }},
    {"PanelPivot", [](Scene& s) { RectOf(s.panel)->SetPivot({0, 0}); }},
    {"RowMovedToTheGrid", [](Scene& s) { s.c->GetTransform()->SetParent(s.grid->GetTransform(), false); }},
    {"RowDeactivated", [](Scene& s) { s.b->SetActive(false); }},
    {"RowReordered", [](Scene& s) { s.c->GetTransform()->SetAsFirstSibling(); }},
    {"RowGivenALayoutElement", [](Scene& s) { s.c->AddComponent<engine::LayoutElement>()->preferredHeight = 70; }},
    {"LayoutElementWish", [](Scene& s) { s.b->GetComponent<engine::LayoutElement>()->preferredHeight = 25; }},
    {"GroupSpacing", [](Scene& s) { s.stack->spacing = 12; }},
    {"ScreenSize", [](Scene&) { engine::Screen::setResolution(720, 1280); }},
    {"CanvasAdded", [](Scene& s) { s.floating->AddComponent<engine::Canvas>(); }},
    {"GroupAddedToAPlainRoot", [](Scene& s) { s.floating->AddComponent<engine::VerticalLayoutGroup>(); }},
    {"GroupReplacedInOneFrame",
     [](Scene& s) {
         // Both steps happen before the next layout. The object holds one group before and one
         // after, so a check that merely counted groups would see no change.
         engine::DestroyImmediate(s.grid->GetComponent<engine::GridLayoutGroup>());
         s.grid->AddComponent<engine::VerticalLayoutGroup>()->spacing = 3;
     }},
    // The group puts the row back.
    {"CodeMovesARow", [](Scene& s) { s.a->GetTransform()->SetLocalPosition({300, 300, 0}); }, false},
};

class LayoutTrackingTest : public EngineFixture, public ::testing::WithParamInterface<Change> {};
// Serves the tests without a table entry, which have no parameter to read.
class LayoutFrameTest : public EngineFixture {};

TEST_P(LayoutTrackingTest, AfterTheChangeAFrameLeavesTheRectsOfAFullLayout) {
    Scene scene;
    // Lets the new scene settle, so that the comparison starts from a finished layout.
    Frames(2);
    const Layout before = scene.Now();
    ASSERT_EQ(before, scene.Full()) << "the scene starts laid out";
    Frames(1);  // the frame after a full drop lays out everything; the change comes after it

    GetParam().apply(scene);
    Frames(1);
    // Copied before Full runs, since Full lays out the same objects and would hide a rectangle
    // that was left stale.
    const Layout after = scene.Now();
    // Without this check, a change with no effect would pass the comparison below without testing
    // anything.
    EXPECT_EQ(after != before, GetParam().movesTheLayout);
    EXPECT_EQ(after, scene.Full());
}

INSTANTIATE_TEST_SUITE_P(Changes, LayoutTrackingTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutFrameTest, ATweenMovingARowIsUndoneByItsGroupEachFrame) {
    Scene scene;
    Frames(2);
    const Layout laidOut = scene.Now();
    // The tween writes the row's position while the group's own inputs stay the same. That write
    // alone has to make the layout run, within the same frame, or the row would show away from its
    // place.
    engine::Tweens::LocalMove(scene.a->GetTransform(), {200, 200, 0}, 1);
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        EXPECT_EQ(scene.Now(), laidOut) << frame;
    }
}

// What a layout group does to a placed child: both anchors, the size and the position, beside a stretched
// grandchild and a great-grandchild held at its parent's corner.
TEST_F(LayoutFrameTest, APlacementAtOnceEqualsItsSettersOneByOne) {
    // The two trees differ only in the name of their canvas. Reading starts at "Parent", so that
    // name does not enter the comparison.
    const auto build = [](const std::string& name) {
        auto parent = MakeBox(MakeCanvas(name, 0), "Parent", {0, 0}, {400, 300});
        auto child = MakeBox(parent, "Child", {12, -8}, {10, -20});
        // The anchors span half the 400 by 300 parent, so with a size delta of (10, -20) the child
        // starts at 210 by 130. The later placement then has to change its anchors, size and
        // position together.
        RectOf(child)->SetAnchorMin({0.25f, 0.5f});
        RectOf(child)->SetAnchorMax({0.75f, 1});
        RectOf(child)->SetPivot({0.25f, 0.75f});
        auto fill = MakeBox(child, "Fill", {2, 2}, {-8, -8});
        RectOf(fill)->SetAnchorMin({0, 0});
        RectOf(fill)->SetAnchorMax({1, 1});
        auto corner = MakeBox(fill, "Corner", {-4, 4}, {20, 20});
        RectOf(corner)->SetAnchorMin({1, 0});
        RectOf(corner)->SetAnchorMax({1, 0});
        // The parent is where reading starts; the child's rectangle is what gets placed.
        return std::pair{parent, RectOf(child)};
    };
    const auto [atOnceTree, atOnce] = build("AtOnce");
    const auto [oneByOneTree, oneByOne] = build("OneByOne");
    // Both trees are laid out once, so the two ways start from the same finished state and not
    // from a fresh one.
    Frames(1);

    // Takes one anchor for both minimum and maximum, then the size and the anchored position,
    // matching the four setters below. With the anchors at one point, the size delta is the whole
    // size. No frame follows, so the descendants must be right at once.
    atOnce->SetPlacement({0, 1}, {120, 64}, {34, -44});
    oneByOne->SetAnchorMin({0, 1});
    oneByOne->SetAnchorMax({0, 1});
    oneByOne->SetSizeDelta({120, 64});
    oneByOne->SetAnchoredPosition({34, -44});
    Layout placed, set;
    Read(*atOnceTree->GetTransform(), placed);
    Read(*oneByOneTree->GetTransform(), set);
    EXPECT_EQ(placed, set);
    EXPECT_EQ(atOnce->Size(), glm::vec2(120, 64));
}

// A scroll view over a grid of 200 slots, the first rows holding a cell each.
TEST_F(LayoutFrameTest, ScrollingMovesTheCellsWithoutChangingAnyRect) {
    auto ui = MakeCanvas("UI", 0);
    auto view = MakeBox(ui, "View", {0, 0}, {440, 300});
    auto content = MakeBox(view, "Content", {0, 0}, {440, 0});
    auto grid = content->AddComponent<engine::GridLayoutGroup>();
    // A width of 440 holds (440 + 10) / 110 = 4 columns. The 200 slots take 50 rows and 50 * 100 +
    // 49 * 10 = 5490 in height, far more than the view's 300.
    grid->cellSize = {100, 100};
    grid->spacing = {10, 10};
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    std::vector<Object> cells;
    for (int i = 0; i < 200; ++i) {
        auto slot = MakeBox(content, "Slot" + std::to_string(i), {0, 0}, {1, 1});
        // Twelve cells fill the first three rows of four slots.
        if (i < 12) cells.push_back(MakeBox(slot, "Cell", {0, 0}, {90, 90}));
    }
    auto scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetContent(RectOf(content));
    Frames(2);
    Layout before;
    Read(*content->GetTransform(), before);
    std::vector<glm::vec3> cellsBefore;
    for (const auto& cell : cells) cellsBefore.push_back(cell->GetTransform()->Position());

    const glm::vec3 contentBefore = content->GetTransform()->LocalPosition();
    scroll->SetVerticalNormalizedPosition(1);
    Frames(1);
    const glm::vec3 shift = content->GetTransform()->LocalPosition() - contentBefore;
    // If the scroll had not moved the content, the comparisons below would hold without proving
    // anything.
    ASSERT_NE(shift.y, 0);

    Layout after;
    Read(*content->GetTransform(), after);
    after.positions.front() = before.positions.front();  // the content itself moved
    EXPECT_EQ(after, before);
    // Rectangles and local positions stayed the same, so the shift has to reach the cells through
    // their parents. A cached world position not renewed after the scroll would fail here.
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->GetTransform()->Position(), cellsBefore[i] + shift) << i;
}

}  // namespace
