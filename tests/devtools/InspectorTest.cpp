/*
 * Tests the inspector's own rules: which visualizer a value gets, until when visualizers may be
 * set up, how edits, creations and replacements reach the inspected object, and how foldouts are
 * shared by path. Most tests draw an object through the host, click or type into the last layout,
 * and then check the object itself or the next layout. Draw callbacks capture test locals by
 * reference and stay in the host, so those locals must live through every later frame that runs
 * the callback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "devtools/InspectorFixture.h"
#include "devtools/inspector/GUITools.h"
#include "devtools/inspector/InspectorErrors.h"
#include "devtools/inspector/reflect/TypeOf.h"
#include "framework/utils/InvalidOperationError.h"

using DataInspector::Inspector;
using DataInspector::VisualizerBase;
using reflect::TypeOf;
using reflect::Value;

namespace {

// Draws a label naming itself, so a test sees which rule was chosen.
class NamedVisualizer : public VisualizerBase {
public:
    // Draws nothing but the label, leaves the value alone and returns false. The name comes from
    // the Inspect call, so the row drawn by DrawsWithRule reads named:row.
    bool InspectSelf(Inspector&, const std::string& name, Value&, const reflect::TypeInfo*) override {
        engine::ImmediateGui::Label("named:" + name);
        return false;
    }
};

// The Value refers to the same object as the pointer passed in, so a test can edit through the
// inspector and read the outcome from its own pointer.
template <class T>
Value Object(std::shared_ptr<T> object) {
    return reflect::ValueTraits<std::shared_ptr<T>>::Read(object, Value());
}

class InspectorTest : public InspectorFixture {
protected:
    // Tells whether a visualizer set for ruleType is the one chosen for the value. Each call needs
    // a fresh inspector, because setup is refused after the first type lookup. The callback left
    // in the host refers to locals of this call, so no frame may run after it until another Draw
    // replaces the callback.
    bool DrawsWithRule(const reflect::TypeInfo& ruleType, const Value& value) {
        Inspector fresh;
        fresh.SetVisualizer(&ruleType, std::make_shared<NamedVisualizer>());
        Draw([&] { fresh.Inspect("row", "row", value); });
        return Shows("named:row");
    }
};

TEST_F(InspectorTest, LookupFollowsBaseTypesGenericDefinitionsAndInterfaces) {
    const auto& registry = reflect::TypeRegistry::Instance();
    // The first three cases reach a rule by different ways: the generic list definition behind
    // StringList, the dictionary interface of a map, and a plain base class. The last shows that
    // lookup goes only upwards, so a rule for Cat does not serve an Animal.
    EXPECT_TRUE(DrawsWithRule(registry.ListDefinition(), Object(std::make_shared<fixtures::StringList>())));
    EXPECT_TRUE(DrawsWithRule(registry.NonGenericDictionary(), Object(std::make_shared<std::map<int, std::string>>())));
    EXPECT_TRUE(DrawsWithRule(TypeOf<fixtures::Animal>(), Object(std::make_shared<fixtures::Cat>())));
    EXPECT_FALSE(DrawsWithRule(TypeOf<fixtures::Cat>(), Object(std::make_shared<fixtures::Animal>())));
}

TEST_F(InspectorTest, AMarkChoosesTheVisualizerAndAnUnknownMarkFails) {
    const Value unix = Value::Object(TypeOf<DataInspector::UnixTimestampAttribute>(),
                                     std::make_shared<DataInspector::UnixTimestampAttribute>());
    // The mark outranks the value's own type: the int 0 gets a folding row here instead of a plain
    // number field.
    Draw([&] { inspector.Inspect("when", "when", reflect::Box(0), nullptr, unix); });
    EXPECT_TRUE(Shows("+ ")) << "the time stamp row folds";
    const Value other = Value::Object(TypeOf<fixtures::OtherMark>(), std::make_shared<fixtures::OtherMark>());
    EXPECT_THROW(inspector.Inspect("when", "when", reflect::Box(0), nullptr, other), DataInspector::NotImplementedError);
}

TEST_F(InspectorTest, SetupIsRefusedOnceATypeWasLookedUp) {
    EXPECT_THROW(inspector.SetVisualizer(nullptr, std::make_shared<NamedVisualizer>()), DataInspector::ArgumentNullError);
    try {
        inspector.SetSpecialVisualizer(Inspector::SpecialVisualizer::Enum, nullptr);
        FAIL();
    } catch (const DataInspector::ArgumentNullError& error) {
        EXPECT_EQ(error.paramName, "income");
    }
    // The cast forces in a number that names no special kind. It is refused even though the
    // visualizer passed with it is valid.
    EXPECT_THROW(inspector.SetSpecialVisualizer(static_cast<Inspector::SpecialVisualizer>(7), std::make_shared<NamedVisualizer>()),
                 DataInspector::NotImplementedError);
    // Asking for a visualizer that was not set throws, but removing one does nothing, so callers
    // can remove without checking first.
    EXPECT_THROW(inspector.GetVisualizer(&TypeOf<fixtures::Leaf>()), std::out_of_range);
    EXPECT_NO_THROW(inspector.RemoveVisualizer(&TypeOf<fixtures::Leaf>()));

    // An empty value with no declared type leaves nothing to look up, so setup stays open after
    // this call. Inspecting the Leaf below does look up a type, and from then on setup is refused.
    Draw([&] { inspector.Inspect("untyped", "untyped", Value()); });
    EXPECT_NO_THROW(inspector.SetVisualizer(&TypeOf<fixtures::Leaf>(), std::make_shared<NamedVisualizer>()));
    Draw([&] { inspector.Inspect("leaf", "leaf", Object(std::make_shared<fixtures::Leaf>())); });
    try {
        inspector.SetVisualizer(&TypeOf<fixtures::Leaf>(), std::make_shared<NamedVisualizer>());
        FAIL();
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Can not setup visualizer after Inspect()");
    }
    EXPECT_THROW(inspector.RemoveAllVisualizers(), InvalidOperationError);
}

TEST_F(InspectorTest, NothingToShowDrawsNull) {
    bool changed = true;
    Draw([&] { changed = inspector.Inspect("nothing", "nothing", Value()); });
    EXPECT_FALSE(changed);
    EXPECT_THAT(Texts(), ::testing::ElementsAre("nothing", "null"));
}

TEST_F(InspectorTest, PlusCreatesTheFieldsObjectAndAFailedCreationLogs) {
    auto holder = std::make_shared<fixtures::Holder>();
    auto broken = std::make_shared<fixtures::WithNoDefault>();
    inspector.isFoldout["h"] = inspector.isFoldout["w"] = true;
    Draw([&] { inspector.Inspect("h", "h", Object(holder)); });
    EXPECT_TRUE(Shows("null [Leaf]"));
    // The click's own frame creates the Leaf and stores it in the holder's field, so no further
    // frame is needed. A newly made Leaf holds 7.
    Click("+");
    ASSERT_TRUE(holder->leaf);
    EXPECT_EQ(holder->leaf->value, 7);
    Draw([&] { inspector.Inspect("w", "w", Object(broken)); });
    // NoDefault cannot be made without arguments. The failure goes to the log instead of leaving
    // Inspect as an exception, and the field stays null.
    Click("+");
    EXPECT_FALSE(broken->missing);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "No parameterless constructor defined for type 'Fixtures.NoDefault'."));
}

TEST_F(InspectorTest, ReplacingARootLastsForThatCallOnly) {
    const Value root = Object(std::make_shared<fixtures::Leaf>());
    std::vector<bool> results;
    Draw([&] { results.push_back(inspector.Inspect("root", "root", root)); });
    Click("-");
    Frames(1);
    // Three frames give four results because the click adds a pass of its own, and only that pass
    // reports a change. The caller's root is const and still holds the Leaf, so the next pass
    // draws it again.
    EXPECT_THAT(results, ::testing::ElementsAre(false, false, true, false));
    EXPECT_TRUE(Shows("Leaf"));
}

TEST_F(InspectorTest, EditingAVectorPartWritesTheVectorBackInTheSameCall) {
    auto holder = std::make_shared<fixtures::Holder>();
    inspector.isFoldout["h"] = true;
    bool changed = false;
    // Inspect must stay on the left of the or. With changed first, short-circuiting would skip
    // drawing after the first edit. The or itself keeps a true result from being overwritten by a
    // later pass that changes nothing.
    Draw([&] { changed = inspector.Inspect("h", "h", Object(holder)) || changed; });
    EXPECT_TRUE(Shows("r")) << "vectors and colours show their parts without a foldout";
    // The new x has to pass from the part to the vector and from there to the holder's position,
    // all within the call that takes the typing.
    TypeAfter("x", "8.5");
    EXPECT_FLOAT_EQ(holder->position.x, 8.5f);
    EXPECT_TRUE(changed);
}

TEST_F(InspectorTest, AnAlwaysShownValueInsideAnotherGetsAFoldout) {
    auto holder = std::make_shared<fixtures::Holder>();
    inspector.options->showNonPublicFields = true;
    inspector.isFoldout["h"] = true;
    Draw([&] { inspector.Inspect("h", "h", Object(holder)); });
    EXPECT_TRUE(Shows("m_Center"));
    // The foldout sign is a control of its own just before the label. A vector directly in the
    // holder shows its parts openly, but m_Center sits inside the bounds and so starts folded.
    EXPECT_EQ(Layout().at(engine::ImmediateGui::IndexOf("m_Center") - 1).text, "+ ");
}

TEST_F(InspectorTest, RowsWithOnePathOpenTogether) {
    const Value first = Object(std::make_shared<fixtures::Leaf>());
    const Value second = Object(std::make_shared<fixtures::Leaf>());
    Draw([&] {
        // Foldout state belongs to the path, the second argument, and not to the label or the
        // object. Clicking a therefore opens b as well, which gives two value rows.
        inspector.Inspect("a", "same", first);
        inspector.Inspect("b", "same", second);
    });
    Click("a");
    Frames(1);
    const auto texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "value"), 2);
}

TEST_F(InspectorTest, TheOptionsRecordIsEditedLive) {
    auto animal = std::make_shared<fixtures::Animal>();
    inspector.isFoldout["options"] = inspector.isFoldout["animal"] = true;
    Draw([&] {
        // The inspector draws the very options record it reads, so a toggle clicked in this row
        // changes how the animal row below is drawn.
        inspector.Inspect("Inspector Options", "options", Object(inspector.options));
        inspector.Inspect("animal", "animal", Object(animal));
    });
    int textFields = 0, toggles = 0;
    for (const auto& control : Layout()) {
        textFields += control.kind == engine::GuiControlKind::TextField;
        toggles += control.kind == engine::GuiControlKind::Toggle;
    }
    EXPECT_EQ(textFields, 5) << "four int fields and the animal's legs";
    EXPECT_EQ(toggles, 4);
    EXPECT_FALSE(Shows("hidden"));
    Click("showNonPublicFields");
    EXPECT_TRUE(inspector.options->showNonPublicFields);
    Frames(1);
    EXPECT_TRUE(Shows("hidden"));
}

TEST_F(InspectorTest, AnErrorInAChildRestoresTheInspectorsState) {
    inspector.isFoldout["odd"] = true;
    const Value odd = Object(std::make_shared<fixtures::Odd>());
    bool threw = false;
    Draw([&] {
        try {
            // The indent opens inside the try, so unwinding closes it before the handler runs.
            // Catching within the callback also keeps the error from leaving the GUI event.
            auto indent = DataInspector::GUITools::Indent();
            inspector.Inspect("odd", "odd", odd);
        } catch (const DataInspector::NotImplementedError& error) {
            threw = std::string(error.what()) == "Strange";
        }
    });
    EXPECT_TRUE(threw);
    // These two belong to the inspector and not to a scope of the test, so Inspect itself has to
    // restore them while the exception passes through. Otherwise the next call would start as if
    // nested in the failed one.
    EXPECT_FALSE(inspector.inInspector);
    EXPECT_TRUE(inspector.parentIsAlwaysShow.empty());
    EXPECT_EQ(DataInspector::GUITools::indentLevel, 0);
}

}  // namespace
