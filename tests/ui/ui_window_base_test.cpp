/*
 * Opens a small hand-built window and checks what its base class does when it wakes, looks up
 * children, binds events and is shown. The fixture registers one template, UITestA, and gtest
 * builds a new fixture for each test, so every test opens its own window and then reads back its
 * objects, counters or the captured log.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UITestWindows.h"
#include "platform/ui/Toggle.h"

namespace {

class WindowBaseTest : public UIWindowsFixture {
protected:
    WindowBaseTest() {
        // The fragment starts with a comma because it continues a list of children that AddWindow
        // has begun; Label and Plain, which the tests read, are not in it.
        AddWindow("UITestA", R"(,{"name":"Btn","components":[{"type":"Image"},{"type":"Button"}]},
                               {"name":"Switch","components":[{"type":"Image"},{"type":"Toggle"}]},
                               {"name":"Hidden","active":false,"children":[
                                   {"name":"Deep","components":[{"type":"Text","text":"&key.UI_BUTTON_Cancel"}]}]})");
        ReadyWindows();
    }
};

TEST_F(WindowBaseTest, WakingLocalisesEveryTextThenRunsPrivateAwake) {
    const auto window = Open("UITestA", UIWindowLayer::Tips);
    EXPECT_EQ(window->awakes, 1);
    EXPECT_EQ(TextAt(window->GetSceneObject(), "Label"), "OK");
    EXPECT_EQ(TextAt(window->GetSceneObject(), "Plain"), "as it is");
    // Deep lies under the inactive Hidden, so this shows that localising reaches inactive children
    // too.
    EXPECT_EQ(TextAt(window->GetSceneObject(), "Hidden/Deep"), "Cancel");
    EXPECT_EQ(window->ControllerName(), "UITestAController");
}

TEST_F(WindowBaseTest, LookupsLogWithTheControllerName) {
    const auto window = Open("UITestA", UIWindowLayer::Tips);
    EXPECT_TRUE(window->GetItem("Hidden/Deep"));
    EXPECT_FALSE(window->GetItem("Nowhere"));
    EXPECT_TRUE(CapturedLog().Contains("GetItem failed, window controller name : UITestAController,  key = Nowhere"));

    engine::Ref<engine::SceneObject> found;
    // Clears the failure logged above, so the zero error count below covers the two TryGetItem
    // calls alone.
    CapturedLog().Clear();
    EXPECT_FALSE(window->TryGetItem("Nowhere", found));
    // The third argument is where the search starts, so Deep is found without its Hidden/ prefix.
    EXPECT_TRUE(window->TryGetItem("Deep", found, window->FindObj("Hidden")));
    EXPECT_EQ(found->Name(), "Deep");
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);

    // Btn exists but carries no Toggle, so the message names the object and the component type
    // instead of a key.
    EXPECT_FALSE(window->GetItem<engine::Toggle>("Btn"));
    EXPECT_TRUE(CapturedLog().Contains(
        "GetItem failed, window controller name : UITestAController,  game object name = Btn, Component type:engine.UI.Toggle"));

    EXPECT_FALSE(window->BindEvent("Nowhere", nullptr));
    EXPECT_TRUE(CapturedLog().Contains("未找到　UITestA(Clone)/Nowhere"));
}

TEST_F(WindowBaseTest, ShowingAWindowWhoseObjectIsGoneLeavesItClosed) {
    const auto window = Open("UITestA", UIWindowLayer::Tips);
    ASSERT_TRUE(window->mIsOpen);
    // Taken before the destroy: the shared pointer keeps the controller alive, so ShowUI can still
    // be called once its scene object has gone.
    const auto held = std::static_pointer_cast<UIWindow>(window->shared_from_this());
    engine::DestroyImmediate(window->GetSceneObject());
    held->ShowUI();
    EXPECT_FALSE(held->mIsOpen);
    EXPECT_TRUE(CapturedLog().Contains("UI已被销毁:UITestA"));
}

TEST_F(WindowBaseTest, BindEventAddsAndBindValueChangeReplaces) {
    const auto window = Open("UITestA", UIWindowLayer::Tips);
    std::vector<std::string> calls;
    window->BindEvent("Btn", [&](auto) { calls.push_back("first"); });
    // A second BindEvent keeps the first handler: one click runs both in binding order, and each
    // is handed the clicked object.
    window->BindEvent("Btn", [&](auto object) { calls.push_back(object->Name()); });
    EXPECT_TRUE(window->BindEvent("Label", [&](auto) { calls.push_back("label"); }));  // no button: nothing bound
    Click(window->GetSceneObject(), "Btn");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "Btn"}));

    std::vector<std::string> values;
    window->BindValueChange("Switch", [&](bool on) { values.push_back("first"); });
    // The second binding takes the place of the first, so one change yields {"on"} and not
    // {"first", "on"}.
    const auto toggle = window->BindValueChange("Switch", [&](bool on) { values.push_back(on ? "on" : "off"); });
    toggle->SetIsOn(true);
    EXPECT_EQ(values, std::vector<std::string>{"on"});
}

}  // namespace
