/*
 * Tests three small widgets on objects built from inline template text: a grid content that takes
 * the height of its rows, a tab slider with a gliding highlight, and a picture node shown only
 * while in view. The first recalculates on demand, the slider moves by explicit Update calls, and
 * the visibility component runs on the fixture's frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/UIFixture.h"
#include "ui/UIRoot.h"
#include "ui/widgets/BtnSlider.h"
#include "ui/widgets/FitGridHight.h"
#include "ui/widgets/UIRenderVisible.h"

namespace {

class WidgetsTest : public UIFixture {
protected:
    // Wraps the given JSON object as the root of a template and instantiates it; the text must be
    // a complete object.
    static engine::Ref<engine::SceneObject> Build(const std::string& root) {
        return engine::Template::Parse(R"({"kind":"template","root":)" + root + "}")->Instantiate();
    }
};

TEST_F(WidgetsTest, FitGridHightMakesTheContentAsTallAsItsRows) {
    std::string children;
    // Ten children, the last one inactive, so only nine may count towards the rows.
    for (int i = 0; i < 10; ++i)
        children += std::string(i ? "," : "") + R"({"name":"C)" + std::to_string(i) + R"(","active":)" +
                    (i < 9 ? "true" : "false") + "}";
    const auto content = Build(R"({"name":"Content","rect":{"sizeDelta":[1000,0]},
        "components":[{"type":"GridLayoutGroup","cellSize":[220,300],"spacing":[20,20],"padding":[0,0,10,10]}],
        "children":[)" + children + "]}");
    const auto fit = content->AddComponent<FitGridHight>();
    fit->SetGridSize();
    // A width of 1000 holds four columns, as (1000 + 20) / (220 + 20) is 4.25. Nine cells need
    // three rows: 3 * 300 + 2 * 20 spacing + 20 padding = 960.
    EXPECT_EQ(engine::RectTransform::Of(content)->Size(), glm::vec2(1000, 960));

    for (int i = 0; i < 9; ++i) content->GetTransform()->GetChild(i)->GetSceneObject()->SetActive(false);
    fit->SetGridSize();
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(content)->Size().y, 0);  // 10 + 10 - 20

    engine::RectTransform::Of(content)->SetSizeDelta({100, 0});  // narrower than a cell: one column
    for (int i = 0; i < 2; ++i) content->GetTransform()->GetChild(i)->GetSceneObject()->SetActive(true);
    fit->SetGridSize();
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(content)->Size().y, 300 * 2 + 20 + 20);
}

class BtnSliderTest : public WidgetsTest {
protected:
    BtnSliderTest() {
        CopyFixture("ui/common/btn.png", "UI/Icons/btn.png");
        for (const char* name : {"tab_on", "tab_off"})
            Write(std::string("UI/Icons/") + name + ".json",
                  R"({"kind":"sprite","texture":"btn","rect":{"x":0,"y":0,"width":8,"height":4}})");
        Ready();
        GlobalData::g_pathFile.DicPathFileOther["tab_on"] = "UI/Icons/tab_on";
        GlobalData::g_pathFile.DicPathFileOther["tab_off"] = "UI/Icons/tab_off";
        // Tabs are matched by child index: child 0 of TxtGroup and child 0 of IconGroup belong to
        // the first tab. The images start without a sprite, which Icon() reports as an empty
        // string.
        bar_ = Build(R"({"name":"Tabs","components":[{"type":"Slider","minValue":0,"maxValue":1}],"children":[
            {"name":"TxtGroup","children":[{"name":"A","components":[{"type":"Text"}]},{"name":"B","components":[{"type":"Text"}]}]},
            {"name":"IconGroup","children":[{"name":"A","components":[{"type":"Image"}]},{"name":"B","components":[{"type":"Image"}]}]}]})");
    }

    std::string Icon(int index) const {
        const auto sprite =
            bar_->GetTransform()->Find("IconGroup")->GetChild(index)->GetSceneObject()->GetComponent<engine::Image>()->GetSprite();
        return sprite ? sprite->Name() : "";
    }
    glm::vec4 LabelColor(int index) const {
        return bar_->GetTransform()->Find("TxtGroup")->GetChild(index)->GetSceneObject()->GetComponent<engine::Text>()->Color();
    }
    float Value() const { return bar_->GetComponent<engine::Slider>()->Value(); }

    engine::Ref<engine::SceneObject> bar_;
};

TEST_F(BtnSliderTest, TheHighlightGlidesAndTheTabsRefreshOnArrival) {
    BtnSlider slider(bar_, {{0, "a", "tab_on", "tab_off"}, {1, "b", "tab_on", "tab_off"}});
    EXPECT_EQ(Value(), 0);
    slider.Update();  // no target
    EXPECT_EQ(Value(), 0);

    slider.SetPos(1);
    slider.Update();
    // Each update covers a third of the distance left: 1/3 first, then 1/3 + (2/3) / 3 = 5/9.
    EXPECT_FLOAT_EQ(Value(), 1.0f / 3);
    slider.Update();
    EXPECT_FLOAT_EQ(Value(), 5.0f / 9);
    for (int frame = 3; frame <= 15; ++frame) slider.Update();
    // After 15 updates about 0.0023 of the way is left and the icons are still untouched; after
    // the 16th it is about 0.0015, which counts as arrived and refreshes both tabs.
    EXPECT_EQ(Icon(1), "");
    slider.Update();  // the 16th frame
    EXPECT_EQ(Icon(0), "tab_off");
    EXPECT_EQ(Icon(1), "tab_on");
    EXPECT_EQ(LabelColor(0), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(LabelColor(1), glm::vec4(0.5f, 0.5f, 0.5f, 1));

    // The current target again: nothing; after Init the same tab is taken again and refreshes on arrival.
    slider.SetPos(1);
    EXPECT_EQ(slider.TargetIndex(), 1);
    slider.Init();
    EXPECT_EQ(Value(), 0);
    EXPECT_EQ(slider.TargetIndex(), -1);
    // The icon is cleared because it still shows "tab_on" from the first arrival, which would hide
    // a missing refresh.
    bar_->GetTransform()->Find("IconGroup")->GetChild(1)->GetSceneObject()->GetComponent<engine::Image>()->SetSprite(nullptr);
    slider.SetPos(1);
    for (int frame = 1; frame <= 16; ++frame) slider.Update();
    EXPECT_EQ(Icon(1), "tab_on");

    slider.HideSliderBtnTxt(1);
    // There are only two tabs, so index 7 must be ignored without harm.
    slider.HideSliderBtnTxt(7);
    EXPECT_FALSE(bar_->GetTransform()->Find("TxtGroup/B")->GetSceneObject()->ActiveSelf());
}

class RenderVisibleTest : public WidgetsTest {
protected:
    RenderVisibleTest() {
        // The root is created first, since the view rectangle the picture is compared with belongs
        // to it.
        UIRoot::Instance();
        object_ = Build(R"({"name":"Picture","children":[{"name":"RenderNode"}]})");
        object_->AddComponent<engine::BoxCollider2D>()->SetSize({100, 100});
        visible_ = object_->AddComponent<UIRenderVisible>();
    }
    bool Shown() const { return object_->GetTransform()->Find("RenderNode")->GetSceneObject()->ActiveSelf(); }
    void MoveTo(float x) { object_->GetTransform()->SetPosition({x, 0, 0}); }

    engine::Ref<engine::SceneObject> object_;
    engine::Ref<UIRenderVisible> visible_;
};

TEST_F(RenderVisibleTest, TheChildShowsWhileItsBoxOverlapsTheView) {
    const engine::Rect view = UIRoot::Instance()->CameraPlanes;
    // The box reaches 50 to each side of the object, so at 200 past the right edge its near side
    // is still 150 outside; at 40 it reaches 10 into the view.
    MoveTo(view.x + view.width + 200);
    Frames(4);
    EXPECT_FALSE(Shown());
    MoveTo(view.x + view.width + 40);  // partly inside
    Frames(1);
    EXPECT_TRUE(Shown());

    MoveTo(view.x - 500);
    // The object is already out of view when ForceActive is called, so only the forced hold keeps
    // the child visible.
    visible_->ForceActive();
    // 120 frames of 1/30 s make 4 s, during which the hold lasts; 36 more bring the total to 5.2
    // s, by which time it has run out and the child is hidden.
    Frames(4 * 30, 1.0f / 30);
    EXPECT_TRUE(Shown());
    Frames(1 * 30 + 6, 1.0f / 30);
    EXPECT_FALSE(Shown());
}

}  // namespace
