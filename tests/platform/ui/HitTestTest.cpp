/*
 * Sends clicks and pointer moves through the event system at screen points and checks which
 * control receives them. Tests build canvases and boxes with the scene helpers and aim with
 * ScreenAt, in the same coordinates as the boxes. The receiver depends on canvas order first, then
 * on sibling order, and is narrowed by raycast targets, masks, activity and the screen's edges.
 * The event system is called statically and remembers the press and the input switch between
 * calls, so the order of the calls within a test matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Text.h"
#include "platform/ui/ui_test_scene.h"
#include "support/EngineFixture.h"

using namespace uitest;
using ::testing::ElementsAre;

namespace {

// Records the pointer events it receives.
class PointerProbe : public engine::Component,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler,
                     public engine::PointerExitHandler,
                     public engine::DragHandler {
public:
    // Held through a shared pointer, so a test that copies the pointer reads the same list the
    // component writes to.
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();

    void OnPointerDown(const engine::PointerEventData&) override { events->push_back("down"); }
    void OnPointerUp(const engine::PointerEventData&) override { events->push_back("up"); }
    void OnPointerExit(const engine::PointerEventData&) override { events->push_back("exit"); }
    void OnDrag(const engine::PointerEventData& data) override {
        // The cast drops the fraction, so a move of 30.0 is recorded as "drag 30".
        events->push_back("drag " + std::to_string(static_cast<int>(data.delta.x)));
    }
};

class HitTestTest : public EngineFixture {
protected:
    // Counts the clicks of `button` in `clicks`.
    static void Count(const engine::Ref<engine::Button>& button, std::shared_ptr<int> clicks) {
        // The handler holds its own share of the counter, so the counter lives at least as long as
        // the handler does.
        button->onClick.Add([clicks] { ++*clicks; });
    }
};

TEST_F(HitTestTest, OverlappingButtonsOfTwoWindowsTheHigherCanvasOrderWins) {
    auto low = MakeCanvas("Low", 5);
    auto high = MakeCanvas("High", 10);
    // The lower window comes later in the hierarchy: the canvas order must still win.
    high->GetTransform()->SetAsFirstSibling();
    auto lowClicks = std::make_shared<int>(0);
    auto highClicks = std::make_shared<int>(0);
    // A covers x from -100 to 100 and B from -50 to 150, so x = 60 lies on both and x = -90 on A
    // alone.
    Count(MakeButton(low, "A", {0, 0}, {200, 100}), lowClicks);
    Count(MakeButton(high, "B", {50, 0}, {200, 100}), highClicks);

    EXPECT_TRUE(engine::EventSystem::Click(ScreenAt({60, 10})));
    EXPECT_EQ(*highClicks, 1);
    EXPECT_EQ(*lowClicks, 0);

    EXPECT_TRUE(engine::EventSystem::Click(ScreenAt({-90, 0})));  // only the low button is there
    EXPECT_EQ(*lowClicks, 1);

    // The switch stops clicks given by point as well as clicks given by object; both forms are
    // tried before it is turned back on.
    engine::EventSystem::SetInputEnabled(false);
    EXPECT_FALSE(engine::EventSystem::Click(ScreenAt({60, 10})));
    EXPECT_FALSE(engine::EventSystem::Click(high->GetTransform()->Find("B")->GetSceneObject()));
    EXPECT_EQ(*highClicks, 1);
    engine::EventSystem::SetInputEnabled(true);
    EXPECT_TRUE(engine::EventSystem::Click(high->GetTransform()->Find("B")->GetSceneObject()));
    EXPECT_EQ(*highClicks, 2);
}

TEST_F(HitTestTest, WithinOneCanvasTheLaterSiblingIsOnTopAndNonTargetsAreSkipped) {
    auto canvas = MakeCanvas("Window", 0);
    auto clicks = std::make_shared<int>(0);
    Count(MakeButton(canvas, "Under", {0, 0}, {300, 300}), clicks);
    auto over = MakeBox(canvas, "Label", {0, 0}, {300, 300});
    // The label comes later and covers the whole button, but it is no raycast target, so the click
    // passes through to the button.
    over->GetComponent<engine::Image>()->SetRaycastTarget(false);
    EXPECT_TRUE(engine::EventSystem::Click(ScreenAt({0, 0})));
    EXPECT_EQ(*clicks, 1);

    over->GetComponent<engine::Image>()->SetRaycastTarget(true);  // now it blocks
    // The topmost target takes the hit. The label has no click handler, and the click does not go
    // on to the button underneath.
    EXPECT_FALSE(engine::EventSystem::Click(ScreenAt({0, 0})));
    over->SetActive(false);
    EXPECT_TRUE(engine::EventSystem::Click(ScreenAt({0, 0})));
    EXPECT_EQ(*clicks, 2);

    EXPECT_FALSE(engine::EventSystem::Click(ScreenAt({400, 0})));  // outside everything
}

TEST_F(HitTestTest, ANestedCanvasThatOverridesSortingDrawsAboveItsRoot) {
    auto root = MakeCanvas("Root", 0);
    auto popup = MakeBox(root, "Popup", {0, 0}, {100, 100});
    auto popupCanvas = popup->AddComponent<engine::Canvas>();
    // Popup is an earlier sibling than the button added below, so by sibling order alone it would
    // lose. Its own sorting order of 50 against the root's 0 puts it on top.
    popupCanvas->SetOverrideSorting(true);
    popupCanvas->SetSortingOrder(50);
    auto popupClicks = std::make_shared<int>(0);
    auto laterClicks = std::make_shared<int>(0);
    Count(popup->AddComponent<engine::Button>(), popupClicks);
    Count(MakeButton(root, "Later", {0, 0}, {100, 100}), laterClicks);

    engine::EventSystem::Click(ScreenAt({0, 0}));
    EXPECT_EQ(*popupClicks, 1);
    EXPECT_EQ(*laterClicks, 0);
}

TEST_F(HitTestTest, AMaskLetsHitsOnItsChildrenCountOnlyInsideItsRectangle) {
    auto canvas = MakeCanvas("Window", 0);
    auto viewport = MakeBox(canvas, "Viewport", {0, 0}, {100, 100});
    // The viewport's own image takes no hits, so the result depends on the mask and the cell
    // alone.
    viewport->GetComponent<engine::Image>()->SetRaycastTarget(false);
    viewport->AddComponent<engine::Mask>();
    auto clicks = std::make_shared<int>(0);
    Count(MakeButton(viewport, "Cell", {0, 0}, {400, 40}), clicks);

    // The cell spans x from -200 to 200 and the mask from -50 to 50: x = 40 is inside both, x =
    // 150 only on the cell.
    EXPECT_TRUE(engine::EventSystem::Click(ScreenAt({40, 0})));
    EXPECT_FALSE(engine::EventSystem::Click(ScreenAt({150, 0})));  // on the cell, outside the mask
    EXPECT_EQ(*clicks, 1);
}

TEST_F(HitTestTest, APointOffTheScreenHitsNothingThoughAControlReachesThere) {
    auto canvas = MakeCanvas("Window", 0);
    auto clicks = std::make_shared<int>(0);
    // Reaches 100 pixels past the screen's left and top edges.
    const glm::vec2 size(engine::Screen::width() + 200.0f, engine::Screen::height() + 200.0f);
    Count(MakeButton(canvas, "Wide", {0, 0}, size), clicks);

    // One point beyond each edge, with half a pixel being enough. The width and height themselves
    // are already outside, since valid coordinates start at 0 and end before them.
    for (const glm::vec2 point : {glm::vec2(-1, 10), glm::vec2(10, -0.5f),
                                  glm::vec2(engine::Screen::width(), 10), glm::vec2(10, engine::Screen::height())}) {
        EXPECT_TRUE(engine::EventSystem::RaycastAll(point).empty()) << point.x << ", " << point.y;
        EXPECT_FALSE(engine::EventSystem::Click(point));
    }
    // Two opposite corners that still count as on the screen.
    EXPECT_TRUE(engine::EventSystem::Click(glm::vec2(0, 0)));
    EXPECT_TRUE(engine::EventSystem::Click(glm::vec2(engine::Screen::width() - 1, engine::Screen::height() - 1)));
    EXPECT_EQ(*clicks, 2);
}

TEST_F(HitTestTest, ClickNeedsDownAndUpOnTheSameReceiverAndAnInteractableButton) {
    auto canvas = MakeCanvas("Window", 0);
    auto clicks = std::make_shared<int>(0);
    auto button = MakeButton(canvas, "A", {0, 0}, {100, 100});
    Count(button, clicks);
    MakeButton(canvas, "B", {300, 0}, {100, 100});

    engine::EventSystem::PointerDown(ScreenAt({0, 0}));
    // Pressed on A and released on B, 300 to the right: no click results, and A's counter stays at
    // zero.
    EXPECT_FALSE(engine::EventSystem::PointerUp(ScreenAt({300, 0})));
    EXPECT_EQ(*clicks, 0);

    button->SetInteractable(false);
    engine::EventSystem::Click(ScreenAt({0, 0}));
    EXPECT_EQ(*clicks, 0);
    button->SetInteractable(true);
    engine::EventSystem::Click(ScreenAt({0, 0}));
    EXPECT_EQ(*clicks, 1);
}

TEST_F(HitTestTest, PointerReceiversGetDownDragExitAndUp) {
    auto canvas = MakeCanvas("Window", 0);
    auto box = MakeBox(canvas, "Pad", {0, 0}, {100, 100});
    auto child = MakeBox(box, "Icon", {0, 0}, {20, 20});
    // The probe sits on the pad and not on the icon, so a press on the icon has to travel up to
    // the parent.
    auto probe = box->AddComponent<PointerProbe>();
    auto events = probe->events;

    engine::EventSystem::PointerDown(ScreenAt({0, 0}));    // on the child: the parent receives it
    engine::EventSystem::PointerMove(ScreenAt({30, 0}));   // still over the pad
    // The pad ends at x = 50. The exit is reported before the drag of this move, and the drag is
    // 270 because the pointer was last at 30.
    engine::EventSystem::PointerMove(ScreenAt({300, 0}));  // left it
    // The pressed pad still gets the release although the pointer has left it.
    engine::EventSystem::PointerUp(ScreenAt({300, 0}));

    EXPECT_THAT(*events, ElementsAre("down", "drag 30", "exit", "drag 270", "up"));
    EXPECT_EQ(engine::EventSystem::PointerPosition(), ScreenAt({300, 0}));
}

TEST_F(HitTestTest, ADestroyedWindowIsNoLongerHit) {
    auto back = MakeCanvas("Back", 0);
    auto front = MakeCanvas("Front", 1);
    auto backClicks = std::make_shared<int>(0);
    // Only the back button is counted, so a hit still taken by the front window would leave the
    // count at zero.
    Count(MakeButton(back, "A", {0, 0}, {100, 100}), backClicks);
    MakeButton(front, "B", {0, 0}, {100, 100});

    // Takes effect at once: the click follows without a frame in between.
    engine::DestroyImmediate(front);
    engine::EventSystem::Click(ScreenAt({0, 0}));
    EXPECT_EQ(*backClicks, 1);
}

}  // namespace
