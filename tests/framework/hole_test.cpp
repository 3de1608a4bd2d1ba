/*
 * Checks the guide overlay's hole in both of its roles: presses inside its rectangle reach the
 * window below, and the covering image is drawn everywhere except there. The fixture builds two
 * canvases, and the tests either click at offsets from the screen centre or compare the stencil
 * states of the materials. The hole marks its area in the stencil buffer, the image skips marked
 * pixels, and a pop material removes the mark afterwards. The last two tests nest the hole under
 * ordinary masks, which use up stencil bits of their own.
 */
#include "framework/hole/Hole.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/hole/HoleImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

// A lobby window with a button, under a guide overlay: "Hole" (100 x 100 at the centre) and the
// screen-covering "HoleImage" below it.
class HoleTest : public EngineFixture {
protected:
    HoleTest() {
        auto lobby = Canvas("Lobby", 0);
        auto button = Box(lobby, "Play", {300, 300});
        button->AddComponent<engine::Image>();
        // The callback holds its own share of the counter, so it can be called without touching
        // the test object.
        button->AddComponent<engine::Button>()->onClick.Add([clicks = clicks] { ++*clicks; });

        // The higher sorting order puts the guide above the lobby, so a press reaches the button
        // only where the guide lets it through.
        auto guide = Canvas("Guide", 100);
        holeObject = Box(guide, "Hole", {100, 100});
        holeObject->AddComponent<engine::Image>();
        hole = holeObject->AddComponent<Hole>();
        hole->setShowMaskGraphic(false);
        // The cover is a child of the hole and far larger than it, so it also lies over the hole's
        // own rectangle.
        auto cover = Box(holeObject, "HoleImage", {2000, 3000});
        image = cover->AddComponent<HoleImage>();
    }

    static engine::Ref<engine::SceneObject> Canvas(const char* name, int order) {
        auto object = engine::SceneObject::Create(name);
        // The result is not needed; the call is made for its effect on the object.
        engine::RectTransform::Of(object);
        object->AddComponent<engine::Canvas>()->SetSortingOrder(order);
        return object;
    }

    static engine::Ref<engine::SceneObject> Box(const engine::Ref<engine::SceneObject>& parent,
                                                const char* name, glm::vec2 size) {
        auto object = engine::SceneObject::Create(name);
        // Passing false keeps the local values, so the new box sits at its parent's origin instead
        // of holding its world position.
        object->GetTransform()->SetParent(parent->GetTransform(), false);
        engine::RectTransform::Of(object)->SetSizeDelta(size);
        return object;
    }

    // Turns an offset from the screen centre into a screen position, so the tests do not depend on
    // the screen size.
    static glm::vec2 At(glm::vec2 p) {
        return glm::vec2(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f) + p;
    }

    std::shared_ptr<int> clicks = std::make_shared<int>(0);
    engine::Ref<engine::SceneObject> holeObject;
    engine::Ref<Hole> hole;
    engine::Ref<HoleImage> image;
};

TEST_F(HoleTest, PressesGoThroughTheHoleOnlyInsideItsRectangle) {
    // The hole reaches 50 from the centre in each direction, so 40 is inside it. The button
    // reaches 150.
    EXPECT_TRUE(engine::EventSystem::Click(At({40, -40})));
    EXPECT_EQ(*clicks, 1);
    EXPECT_FALSE(engine::EventSystem::Click(At({100, 0})));  // on the button, but outside the hole
    EXPECT_EQ(*clicks, 1);

    hole->SetEnabled(false);  // the overlay takes every press
    EXPECT_FALSE(engine::EventSystem::Click(At({0, 0})));
    EXPECT_EQ(*clicks, 1);
}

TEST_F(HoleTest, TheHoleMarksTheStencilAndTheImageDrawsOutsideIt) {
    auto graphic = holeObject->GetComponent<engine::Image>();
    const engine::Material mask = graphic->MaterialForRendering();
    // The hole writes 1 wherever it is drawn, with no test before it. The colour mask 0 keeps it
    // invisible, as setShowMaskGraphic(false) asks.
    EXPECT_EQ(*mask.stencil,
              (engine::StencilState{1, engine::StencilOp::Replace, engine::CompareFunction::Always, 0}));
    // Writes zero over the same area, so the mark does not affect what is drawn later.
    EXPECT_EQ(*graphic->CanvasRenderer().popMaterial->stencil,
              (engine::StencilState{1, engine::StencilOp::Zero, engine::CompareFunction::Always, 0}));
    EXPECT_TRUE(graphic->CanvasRenderer().hasPopInstruction);

    // Draws only where the stencil bit is not 1, that is outside the hole, in all four colour
    // channels (15), and leaves the stencil as it is.
    EXPECT_EQ(
        *image->MaterialForRendering().stencil,
        (engine::StencilState{1, engine::StencilOp::Keep, engine::CompareFunction::NotEqual, 15, 1, 0}));

    const int dirty = graphic->MaterialDirtyCount();
    hole->setShowMaskGraphic(true);
    // The repeated call changes nothing, so the material may be marked dirty once and not twice.
    hole->setShowMaskGraphic(true);
    EXPECT_EQ(graphic->MaterialDirtyCount(), dirty + 1);
    EXPECT_EQ(graphic->MaterialForRendering().stencil->colorWriteMask, 15);

    hole->SetEnabled(false);  // no hole: the image covers the whole screen
    EXPECT_FALSE(graphic->CanvasRenderer().hasPopInstruction);
    EXPECT_EQ(graphic->CanvasRenderer().popMaterialCount, 0);
    EXPECT_FALSE(hole->MaskMaterial());
    EXPECT_FALSE(image->MaterialForRendering().stencil);
    EXPECT_FALSE(graphic->MaterialForRendering().stencil);
}

TEST_F(HoleTest, AHoleInsideEightMasksLogsAndMasksNothing) {
    auto parent = holeObject->GetTransform()->Parent()->GetSceneObject();
    // Each mask becomes the parent of the next, which gives a chain eight deep and not eight
    // siblings.
    for (int i = 0; i < 8; ++i) {
        auto mask = Box(parent, "Mask", {2000, 3000});
        mask->AddComponent<engine::Image>();
        mask->AddComponent<engine::Mask>();
        parent = mask;
    }
    holeObject->GetTransform()->SetParent(parent->GetTransform(), false);
    auto graphic = holeObject->GetComponent<engine::Image>();
    // Has to come before the log check, as the depth is looked at when the material is asked for.
    const engine::Material material = graphic->MaterialForRendering();
    EXPECT_TRUE(
        CapturedLog().Contains(engine::LogLevel::Error, "Attempting to use a stencil mask with depth > 8"));
    // The image's own clipping by the masks above stays; the hole adds nothing of its own.
    EXPECT_EQ(material.stencil->comparison, engine::CompareFunction::Equal);
    EXPECT_FALSE(hole->MaskMaterial());
}

TEST_F(HoleTest, AtDepthThreeTheHoleUsesTheNestedStencilBits) {
    auto parent = holeObject->GetTransform()->Parent()->GetSceneObject();
    for (int i = 0; i < 3; ++i) {
        auto mask = Box(parent, "Mask", {2000, 3000});
        mask->AddComponent<engine::Image>();
        mask->AddComponent<engine::Mask>();
        parent = mask;
    }
    holeObject->GetTransform()->SetParent(parent->GetTransform(), false);
    // The material itself is not needed. Asking for it after the move brings the hole's own
    // materials up to date with the new depth.
    holeObject->GetComponent<engine::Image>()->MaterialForRendering();
    // Three masks above use the bits 1 + 2 + 4 = 7, and the hole adds the next one, 8. It draws
    // where the lower bits equal 7 and writes 7 + 8 = 15.
    EXPECT_EQ(
        *hole->MaskMaterial()->stencil,
        (engine::StencilState{15, engine::StencilOp::Replace, engine::CompareFunction::Equal, 0, 7, 15}));
    // Writing 7 over the same area clears only the hole's bit 8 and leaves the marks of the three
    // masks in place.
    EXPECT_EQ(
        *hole->UnmaskMaterial()->stencil,
        (engine::StencilState{7, engine::StencilOp::Replace, engine::CompareFunction::Equal, 0, 7, 15}));
}

}  // namespace
