/*
 * Checks how the inspector lays out values made of parts: reflected fields and properties, bounds,
 * scene objects with their components, and events. Each test wraps a fixture object, opens rows by
 * writing their paths into isFoldout, draws through the host, and reads the last layout back as
 * texts in drawing order. The host keeps the draw callback, so an option or object changed between
 * frames shows its effect once Frames runs that callback again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "devtools/InspectorFixture.h"
#include "devtools/inspector/reflect/TypeOf.h"
#include "platform/engine/Lifecycle.h"

using ::testing::ElementsAre;
using reflect::Value;

namespace {

class CompositeVisualizersTest : public InspectorFixture {};

TEST_F(CompositeVisualizersTest, BaseFieldsComeFirstAndSortingSpansTheHierarchy) {
    const Value cat = reflect::Box(std::make_shared<fixtures::Cat>());
    inspector.isFoldout["cat"] = true;
    Draw([&] { inspector.Inspect("cat", "cat", cat); });
    // This list is only a filter. Among returns its matches in layout order, so the order written
    // here has no bearing on the results.
    const std::vector<std::string> fields = {"legs", "hidden", "population", "secret", "claws", "age"};
    EXPECT_THAT(Among(fields), ElementsAre("legs", "claws", "age"));
    inspector.options->sortFields = true;
    Frames(1);
    EXPECT_THAT(Among(fields), ElementsAre("age", "claws", "legs"));
    inspector.options->sortFields = false;
    inspector.options->showStaticFields = true;
    Frames(1);
    EXPECT_THAT(Among(fields), ElementsAre("population", "legs", "claws", "age"));
    inspector.options->showNonPublicFields = true;
    Frames(1);
    // The base class field hidden comes after claws and age, so non-public instance fields follow
    // the public ones of the whole hierarchy instead of staying beside legs.
    EXPECT_THAT(Among(fields), ElementsAre("population", "secret", "legs", "claws", "age", "hidden"));
}

TEST_F(CompositeVisualizersTest, PropertiesWithoutGetterOrWithAThrowingOne) {
    const Value props = reflect::Box(std::make_shared<fixtures::Props>());
    inspector.isFoldout["p"] = true;
    inspector.options->showProperties = true;
    Draw([&] { inspector.Inspect("p", "p", props); });
    EXPECT_TRUE(Shows("WriteOnly"));
    // A row draws its label and then its value as the next control, so the index plus one reads
    // what stands in for the value.
    EXPECT_EQ(Layout().at(engine::ImmediateGui::IndexOf("WriteOnly") + 1).text, "unreadable");
    EXPECT_FALSE(Shows("Throwing"));
}

TEST_F(CompositeVisualizersTest, BoundsShowTheirTextAndPartsOnlyWhenAsked) {
    const Value holder = reflect::Box(std::make_shared<fixtures::Holder>());
    inspector.isFoldout["h"] = true;
    Draw([&] { inspector.Inspect("h", "h", holder); });
    EXPECT_TRUE(Shows("Center: (0.00, 0.00, 0.00), Extents: (0.00, 0.00, 0.00)"));
    EXPECT_FALSE(Shows("m_Center"));
    EXPECT_FALSE(Shows("center"));
    inspector.options->showProperties = true;
    Frames(1);
    EXPECT_TRUE(Shows("center"));
}

TEST_F(CompositeVisualizersTest, ASceneObjectListsItsComponentsThenItsMembers) {
    auto object = engine::SceneObject::Create("thing");
    object->AddComponent<fixtures::Probe>();
    object->AddComponent<fixtures::Probe>();
    const Value shown = Value::EngineObject(engine::Ref<engine::Object>(object));
    inspector.isFoldout["o"] = inspector.isFoldout["o.Probe"] = true;
    Draw([&] { inspector.Inspect("o", "o", shown); });
    EXPECT_THAT(Among({"Transform", "Probe", "activeSelf", "tag"}),
                ElementsAre("Transform", "Probe", "Probe", "activeSelf", "tag"));
    const auto texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "count"), 2) << "both components open with one path";
    EXPECT_FALSE(Shows("stamp [CST]")) << "engine objects ignore marks";
    EXPECT_EQ(Layout().at(engine::ImmediateGui::IndexOf("legacy") + 1).text, "unreadable");
    // The edit goes to the first text field after the first count, which belongs to the first
    // Probe, the one GetComponent returns.
    TypeAfter("count", "9");
    EXPECT_EQ(object->GetComponent<fixtures::Probe>()->count, 9);

    auto doomed = engine::SceneObject::Create("doomed");
    const Value gone = Value::EngineObject(engine::Ref<engine::Object>(doomed));
    inspector.isFoldout["d"] = true;
    Draw([&] { inspector.Inspect("d", "d", gone, &reflect::TypeOf<engine::SceneObject>()); });
    EXPECT_TRUE(Shows("doomed"));
    // The callback still holds a reference to the destroyed object. Its foldout flag stays set,
    // yet the member rows have to disappear.
    engine::DestroyImmediate(engine::Ref<engine::Object>(doomed));
    Frames(1);
    EXPECT_TRUE(Shows("-"));
    EXPECT_FALSE(Shows("activeSelf"));
}

TEST_F(CompositeVisualizersTest, AnEventShowsItsMethodTargetAndListeners) {
    auto object = engine::SceneObject::Create("owner");
    auto probe = object->AddComponent<fixtures::Probe>();
    probe->onHit.Add([] {}, engine::Ref<engine::Object>(object), "Probe.OnHitFirst");
    probe->onHit.Add([] {}, engine::Ref<engine::Object>(object), "Probe.OnHitSecond");
    const Value shown = Value::EngineObject(engine::Ref<engine::Object>(probe));
    inspector.isFoldout["p"] = inspector.isFoldout["p.onHit"] = true;
    Draw([&] { inspector.Inspect("p", "p", shown); });
    EXPECT_THAT(Among({"Method", "Target[SceneObject]", "0", "1"}), ElementsAre("Method", "Target[SceneObject]", "0", "1"));
    // With two listeners, Method names the one added last, while rows 0 and 1 stand for both.
    EXPECT_EQ(FieldAfter("Method"), "Probe.OnHitSecond");

    probe->onHit.RemoveAll();
    probe->onHit.Add([] {});
    Frames(1);
    // A single listener without a target leaves the Target label without a type suffix and brings
    // no numbered row. Having no name either, it reads as <lambda>.
    EXPECT_THAT(Among({"Method", "Target", "0"}), ElementsAre("Method", "Target"));
    EXPECT_EQ(FieldAfter("Method"), "<lambda>");
}

}  // namespace
