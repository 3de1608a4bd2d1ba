/*
 * Checks rectangles, layout groups, fitting and scrolling against numbers worked out by hand.
 * Boxes are built under a canvas the size of the screen, 1080 by 1920 with its origin in the
 * centre and y pointing up. Rectangle setters show their result at once, while groups and fitters
 * need a frame or a forced rebuild before their children are placed. Sizes follow from the
 * anchors' span of the parent plus a size delta, and positions from the anchor point and the
 * pivot.
 */
#include <gtest/gtest.h>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/ui_test_scene.h"
#include "support/EngineFixture.h"

using namespace uitest;

namespace {

class RectLayoutTest : public EngineFixture {};

TEST_F(RectLayoutTest, RectsFollowTheAnchorRuleFromTheScreenSizedRootCanvas) {
    auto canvas = MakeCanvas("UIRoot", 0);
    EXPECT_EQ(engine::RectTransform::Of(canvas)->GetRect(), (engine::Rect{-540, -960, 1080, 1920}));

    auto panel = engine::SceneObject::Create("Panel");
    panel->GetTransform()->SetParent(canvas->GetTransform(), false);
    auto rect = engine::RectTransform::Of(panel);
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 0.5f});
    rect->SetSizeDelta({-40, 100});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({20, 30});
    // The width is 1080 * 1 - 40 = 1040 and the height 1920 * 0.5 + 100 = 1060. The pivot at the
    // top-left corner puts the rectangle's origin there, so it reaches from y = -1060 up to 0. The
    // position is the anchor point below plus (20, 30).
    EXPECT_EQ(rect->GetRect(), (engine::Rect{0, -1060, 1040, 1060}));
    // anchor reference: (-540, -960) + (1080, 1920) * (0 + 1 * 0, 0 + 0.5 * 1) = (-540, 0)
    EXPECT_EQ(panel->GetTransform()->LocalPosition(), glm::vec3(-520, 30, 0));

    // Offsets are measured from the anchors' corners. The anchors span 1080 by 960, so ten off
    // each side leaves 1060 by 940.
    rect->SetOffsetMin({10, 10});
    rect->SetOffsetMax({-10, -10});
    EXPECT_EQ(rect->Size(), glm::vec2(1060, 940));
    EXPECT_EQ(rect->OffsetMin(), glm::vec2(10, 10));
    EXPECT_EQ(rect->OffsetMax(), glm::vec2(-10, -10));

    // Gives the wanted size whatever the anchors are: with 960 between them, the vertical size
    // delta has to become 200 - 960 = -760.
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, 200);
    EXPECT_FLOAT_EQ(rect->Size().y, 200);
}

// A bottom panel resized after its children were laid out, as a screen fits its panel to the resolution.
TEST_F(RectLayoutTest, AResizedRectKeepsItsChildrenAnchoredAndStretchingChildrenFollowIt) {
    auto canvas = MakeCanvas("UIRoot", 0);
    auto bottom = MakeBox(canvas, "Bottom", {0, 0}, {0, 800});
    auto bottomRect = engine::RectTransform::Of(bottom);
    bottomRect->SetAnchorMin({0, 0});
    bottomRect->SetAnchorMax({1, 0});
    bottomRect->SetPivot({0.5f, 0});
    bottomRect->SetAnchoredPosition({0, 0});
    // With a zero size delta and the stretched anchors below, it covers its parent exactly, so the
    // corners of both can be compared.
    auto fill = MakeBox(bottom, "Fill", {0, 0}, {0, 0});
    engine::RectTransform::Of(fill)->SetAnchorMin({0, 0});
    engine::RectTransform::Of(fill)->SetAnchorMax({1, 1});
    auto button = MakeBox(fill, "Button", {0, 0}, {180, 90});
    auto buttonRect = engine::RectTransform::Of(button);
    buttonRect->SetAnchorMin({1, 1});
    buttonRect->SetAnchorMax({1, 1});
    buttonRect->SetAnchoredPosition({-100, -140});

    // The first size is taller than the original 800. The second is lower and also narrower, 1080
    // - 200 = 880 wide. No frame runs in between, so children have to follow the setter itself.
    for (const glm::vec2 size : {glm::vec2(0, 1600), glm::vec2(-200, 300)}) {
        bottomRect->SetSizeDelta(size);
        EXPECT_EQ(engine::RectTransform::Of(fill)->GetWorldCorners(), bottomRect->GetWorldCorners()) << size.y;
        EXPECT_EQ(buttonRect->AnchoredPosition(), glm::vec2(-100, -140)) << size.y;
        // Its centre stays 100 left of and 140 below the panel's top-right corner.
        EXPECT_EQ(glm::vec2(button->GetTransform()->Position()), glm::vec2(bottomRect->GetWorldCorners()[2]) + glm::vec2(-100, -140))
            << size.y;
    }
    // The anchored position stays, so the panel moves down by half its height until its centre
    // lies on the anchor. The stretched child must move with it.
    bottomRect->SetPivot({0.5f, 0.5f});
    EXPECT_EQ(engine::RectTransform::Of(fill)->GetWorldCorners(), bottomRect->GetWorldCorners());
}

TEST_F(RectLayoutTest, AVerticalListWithAFitterStacksItsActiveChildrenAndFitsTheirHeight) {
    auto canvas = MakeCanvas("UIRoot", 0);
    auto content = MakeBox(canvas, "Content", {0, 0}, {300, 0});
    auto group = content->AddComponent<engine::VerticalLayoutGroup>();
    // In the order left, right, top, bottom; the expected values below use 10, 10, 5 and 15.
    group->padding = {10, 10, 5, 15};
    group->spacing = 4;
    group->childControlWidth = true;
    group->childControlHeight = true;
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    auto first = MakeBox(content, "A", {0, 0}, {50, 40});
    // Much taller than its siblings: if the inactive child were counted, it would add 500 and
    // another gap to the fitted height.
    auto hidden = MakeBox(content, "Hidden", {0, 0}, {50, 500});
    hidden->SetActive(false);
    auto second = MakeBox(content, "B", {0, 0}, {50, 10});
    // The wish of 60 replaces the box's own height of 10.
    second->AddComponent<engine::LayoutElement>()->preferredHeight = 60;

    Frames(1);  // layouts are rebuilt every frame

    auto rect = engine::RectTransform::Of(content);
    EXPECT_FLOAT_EQ(rect->Size().y, 5 + 40 + 4 + 60 + 15);
    auto a = engine::RectTransform::Of(first);
    auto b = engine::RectTransform::Of(second);
    // The content's width of 300 less ten of padding on either side.
    EXPECT_EQ(a->Size(), glm::vec2(280, 40));
    EXPECT_EQ(b->Size(), glm::vec2(280, 60));
    // Top-left corners in the content's space: x = left padding, y from the top edge down.
    const engine::Rect contentRect = rect->GetRect();
    const float top = contentRect.y + contentRect.height;
    // Local position plus the rectangle's upper edge gives the child's top in its parent's space,
    // whatever its pivot is.
    EXPECT_FLOAT_EQ(a->GetTransform()->LocalPosition().y + a->GetRect().y + a->GetRect().height, top - 5);
    // 49 is the top padding 5, the first row 40 and one gap of 4; the hidden child leaves no gap.
    EXPECT_FLOAT_EQ(b->GetTransform()->LocalPosition().y + b->GetRect().y + b->GetRect().height, top - 49);
    EXPECT_FLOAT_EQ(b->GetTransform()->LocalPosition().x + b->GetRect().x, contentRect.x + 10);
}

TEST_F(RectLayoutTest, AGridFillsRowsFromTheTopLeftAndReportsItsHeight) {
    auto canvas = MakeCanvas("UIRoot", 0);
    auto content = MakeBox(canvas, "Grid", {0, 0}, {330, 0});
    auto grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    for (int i = 0; i < 7; ++i) MakeBox(content, "Cell" + std::to_string(i), {0, 0}, {1, 1});

    EXPECT_EQ(grid->Columns(), 3);  // (330 + 10) / 110
    // Seven cells in three columns need a third row for the last one, and that row counts with its
    // full height. These values are read before any layout has run.
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_FLOAT_EQ(grid->PreferredHeight(), 3 * 50 + 2 * 20);

    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // The fixed count wins over the width, which would hold three columns. Cell3 has index 3, so
    // it moves to the second row and second column.
    grid->constraintCount = 2;
    // Applies the new constraint at once, without waiting for a frame.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(engine::RectTransform::Of(content));
    // One step is 100 + 10 across and 50 + 20 down, which gives the corner (110, 70). The expected
    // position is the cell's centre, half a cell further on, with y negative because it runs down
    // from the top.
    auto cell3 = engine::RectTransform::Of(content->GetTransform()->Find("Cell3")->GetSceneObject());
    EXPECT_EQ(cell3->Size(), glm::vec2(100, 50));
    // second row, second column: top-left corner at (110, 70) from the grid's top-left corner
    EXPECT_EQ(cell3->AnchoredPosition(), glm::vec2(110 + 50, -70 - 25));
}

TEST_F(RectLayoutTest, NormalisedScrollPositionMovesTheContentBetweenItsEnds) {
    auto canvas = MakeCanvas("UIRoot", 0);
    auto view = MakeBox(canvas, "Scroll", {0, 0}, {200, 100});
    // The content is 400 longer than the view, so its centre can travel from -200 to 200.
    auto content = MakeBox(view, "Content", {0, 0}, {200, 500});
    auto scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetContent(engine::RectTransform::Of(content));
    auto changes = std::make_shared<int>(0);
    scroll->onValueChanged.Add([changes](glm::vec2) { ++*changes; });

    scroll->SetVerticalNormalizedPosition(1);  // content top at the view's top
    const auto top = content->GetTransform()->LocalPosition().y;
    // The view's top is at 50 and the content reaches 250 above its own centre, so the tops meet
    // at 50 - 250 = -200.
    EXPECT_FLOAT_EQ(top, -200);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->GetTransform()->LocalPosition().y, 200);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->GetTransform()->LocalPosition().y, 0, 1e-3);
    EXPECT_EQ(*changes, 3);
    // Setting the position it already has does not raise the event again.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(*changes, 3);

    // A content of 50 in a view of 100 leaves nothing to scroll, and the position then reads 0.
    engine::RectTransform::Of(content)->SetSizeDelta({200, 50});  // smaller than the view
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
}

}  // namespace
