/*
 * Pins how UI wrappers find child objects and components by path, bind buttons, and word their log
 * lines. The fixture builds a small tree, and the tests compare exact texts because the lines must
 * name the most derived wrapper class and the failing key. Lookups run from the wrapper's root, so
 * a destroyed root makes them throw, while a missing path just logs and returns an empty
 * reference. BindButton builds on GetItem, so its failures add a second line after the lookup's
 * own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/scene/UISceneObjectWrapper.h"
#include "framework/scene/WrapperTypeNames.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

// A list cell as the game derives it.
class UITestCell : public UISceneObjectWrapper {
public:
    // The body is defined below the ENGINE_TYPE_NAME line, so the name is already registered where
    // the constructor passes `this` as a UITestCell.
    explicit UITestCell(engine::Ref<engine::SceneObject> root);
};
ENGINE_TYPE_NAME(UITestCell, "UITestCell")

UITestCell::UITestCell(engine::Ref<engine::SceneObject> root)
    : UISceneObjectWrapper(std::move(root), this) {}

// A cell derived from a registered one that does not pass `this`, and a nested one that passes nothing.
class UITestSpecialCell : public UITestCell {
public:
    using UITestCell::UITestCell;
};

struct UITestWindow {
    class Row : public UISceneObjectWrapper {
    public:
        using UISceneObjectWrapper::UISceneObjectWrapper;
    };
};

class WrappersUiTest : public EngineFixture {
protected:
    // The tree is Cell/A/B/C plus Cell/OK. B is inactive, so a path to C has to cross an object
    // that is switched off. Neither Cell nor A has a Button, which the failure tests depend on.
    WrappersUiTest() {
        root = engine::SceneObject::Create("Cell");
        auto a = Child(root, "A");
        auto b = Child(a, "B");
        b->SetActive(false);
        Child(b, "C")->AddComponent<engine::Text>();
        Child(root, "OK")->AddComponent<engine::Button>();
    }

    static engine::Ref<engine::SceneObject> Child(const engine::Ref<engine::SceneObject>& parent,
                                                  const char* name) {
        auto child = engine::SceneObject::Create(name);
        child->GetTransform()->SetParent(parent->GetTransform(), false);
        return child;
    }

    // Counts over the whole test so far, so later expectations include the errors of earlier
    // steps.
    int Errors() { return CapturedLog().Count(engine::LogLevel::Error); }

    engine::Ref<engine::SceneObject> root;
};

TEST_F(WrappersUiTest, GetItemFindsAnInactiveGrandchildAndAMissingPathLogsOneLine) {
    UITestCell cell(root);
    EXPECT_EQ(cell.GetItem("A/B/C")->Name(), "C");
    EXPECT_TRUE(cell.GetItem<engine::Text>("A/B/C"));
    EXPECT_EQ(Errors(), 0);

    EXPECT_FALSE(cell.GetItem("A/X/C"));
    // The typed lookup stops at the missing path and logs the same single line, with no second
    // complaint about the component.
    EXPECT_FALSE(cell.GetItem<engine::Text>("A/X/C"));
    const auto lines = CapturedLog().Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "GetItem failed, window controller name : UITestCell,  key = A/X/C");
    EXPECT_EQ(lines[1].text, lines[0].text);

    // The Try forms return empty without logging, which is why the count stays at the two errors
    // from above.
    EXPECT_FALSE(cell.TryGetItem("A/X"));
    EXPECT_FALSE(cell.TryGetItem<engine::Text>("A/X"));
    EXPECT_EQ(Errors(), 2);
}

TEST_F(WrappersUiTest, GetItemOfAnObjectWithoutTheComponentNamesTheObjectAndType) {
    UITestCell cell(root);
    // Here the path exists and the component does not, so the line names the object and the
    // component type in place of the key.
    EXPECT_FALSE(cell.GetItem<engine::Button>("A"));
    EXPECT_EQ(CapturedLog().Lines().back().text,
              "GetItem failed, window controller name : UITestCell,  game object name = A, "
              "Component type:engine.UI.Button");
    // An empty object reference is answered silently with an empty result; the one error is from
    // the lookup before it.
    EXPECT_FALSE(cell.GetItem<engine::Button>(engine::Ref<engine::SceneObject>()));
    EXPECT_EQ(Errors(), 1);
}

TEST_F(WrappersUiTest, BindingTwiceLeavesOneListenerThatGetsTheRoot) {
    UITestCell cell(root);
    // The listeners share ownership of the record, so it stays valid for as long as the button
    // holds them.
    auto calls = std::make_shared<std::vector<engine::Ref<engine::SceneObject>>>();
    cell.BindButton("OK", [calls](engine::Ref<engine::SceneObject> o) { calls->push_back(o); });
    // The second bind replaces the first. Were it added beside it, one click would record two
    // calls.
    cell.BindButton("OK", [calls](engine::Ref<engine::SceneObject> o) { calls->push_back(o); });

    auto ok = cell.GetItem("OK");
    EXPECT_EQ(ok->GetComponent<engine::Button>()->onClick.Count(), 1u);
    EXPECT_TRUE(engine::EventSystem::Click(ok));
    ASSERT_EQ(calls->size(), 1u);
    // The listener receives the root of the cell and not the clicked OK object.
    EXPECT_EQ((*calls)[0], root);
}

TEST_F(WrappersUiTest, BindingAMissingButtonLogsAfterTheGetItemLine) {
    UITestCell cell(root);
    cell.BindButton("Close", [](engine::Ref<engine::SceneObject>) {});
    cell.BindButton("A", [](engine::Ref<engine::SceneObject>) {});
    // Without a key the button is looked for on the root itself, so the lookup line names Cell and
    // the bind line has no key to show. Three failed binds at two lines each make the six.
    cell.BindButton([](engine::Ref<engine::SceneObject>) {});
    const auto lines = CapturedLog().Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, "GetItem failed, window controller name : UITestCell,  key = Close");
    EXPECT_EQ(lines[1].text, "BindButton failed, button key = Close");
    EXPECT_NE(lines[2].text.find("game object name = A"), std::string::npos);
    EXPECT_EQ(lines[3].text, "BindButton failed, button key = A");
    EXPECT_EQ(lines[4].text,
              "GetItem failed, window controller name : UITestCell,  game object name = Cell, "
              "Component type:engine.UI.Button");
    EXPECT_EQ(lines[5].text, "BindButton failed");
}

TEST_F(WrappersUiTest, AfterTheRootIsDestroyedLookupsThrowAndBoundListenersAreDropped) {
    // The button is fetched through the transform before the root goes, since the cell can no
    // longer look it up afterwards.
    auto button = root->GetTransform()->Find("OK")->GetSceneObject()->GetComponent<engine::Button>();
    auto keeper = engine::SceneObject::Create("Keeper");
    UITestCell cell(root);
    auto calls = std::make_shared<int>(0);
    cell.BindButton("OK", [calls](engine::Ref<engine::SceneObject>) { ++*calls; });
    // The button outlives the cell's root here: the listener must not run for a dead root.
    button->GetSceneObject()->GetTransform()->SetParent(keeper->GetTransform());
    engine::DestroyImmediate(root);

    // The click still reaches the button, but the bound listener checks its root first and does
    // not run, so the count stays 0.
    button->onClick.Raise();
    EXPECT_EQ(*calls, 0);
    // Even the Try form throws here: it is lenient about a missing path, not about a missing root.
    EXPECT_THROW(cell.TryGetItem("A"), engine::NullReference);
    EXPECT_THROW(cell.GetItem<engine::Text>("A/B/C"), engine::NullReference);
    EXPECT_EQ(cell.Name(), "");
    // This overload works on the object it is given and never needs the root, so it returns empty
    // even now.
    EXPECT_FALSE(cell.GetItem<engine::Text>(engine::Ref<engine::SceneObject>()));
}

// The special cell's inherited constructor passes `this` as a UITestCell, and Row passes nothing.
// Both lines still carry the real class, with a dot between the outer and the nested name.
TEST_F(WrappersUiTest, LogLinesNameTheMostDerivedClassWhateverItsConstructorPassed) {
    UITestSpecialCell special(root);
    UITestWindow::Row row(root);
    special.GetItem("Nowhere");
    row.GetItem("Nowhere");
    const auto lines = CapturedLog().Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "GetItem failed, window controller name : UITestSpecialCell,  key = Nowhere");
    EXPECT_EQ(lines[1].text, "GetItem failed, window controller name : UITestWindow.Row,  key = Nowhere");
}

// Separators inside template arguments are converted too, and an anonymous namespace vanishes
// together with its separator wherever it stands, so a::(anonymous namespace)::B becomes a.B. A
// plain test suffices, as these are pure text conversions without an engine.
TEST(WrapperTypeNamesTest, ReadableNamesUseDotsAndDropAnonymousNamespaces) {
    EXPECT_EQ(WrapperTypeNames::Readable("UIShopController::ShopItem"), "UIShopController.ShopItem");
    EXPECT_EQ(WrapperTypeNames::Readable("(anonymous namespace)::UITestCell"), "UITestCell");
    EXPECT_EQ(WrapperTypeNames::Readable("a::(anonymous namespace)::B::C<d::E>"), "a.B.C<d.E>");
    EXPECT_EQ(WrapperTypeNames::Readable("UIList<ItemData>"), "UIList<ItemData>");
}

}  // namespace
