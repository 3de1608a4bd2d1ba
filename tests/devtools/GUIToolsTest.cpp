/*
 * Exercises the drawing helpers and the reflection helpers apart from the inspector that uses
 * them. Drawing tests run a callback in a GUI event and then check position, text, nesting or tint
 * in the last layout, while the rest call TypeTools directly on wrapped values. Indentation is a
 * static level shared by all drawing, so tests check that it is back at 0 once their scopes have
 * ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "devtools/InspectorFixture.h"
#include "devtools/inspector/GUITools.h"
#include "devtools/inspector/InspectorErrors.h"
#include "devtools/inspector/TypeTools.h"
#include "devtools/inspector/reflect/TypeOf.h"

using DataInspector::GUITools;
using DataInspector::TypeTools;
using engine::GuiControlKind;
using reflect::TypeOf;
using reflect::Value;

namespace {

class GUIToolsTest : public InspectorFixture {
protected:
    // Finds a control of one kind by its place in drawing order, with 0 for the first. The kind is
    // tested before the count is lowered, so other controls do not use it up. A missing control
    // throws, which fails the test. The reference points into the last layout, so read it before
    // running another frame.
    const engine::GuiControl& Control(GuiControlKind kind, int occurrence = 0) {
        for (const auto& control : Layout()) {
            if (control.kind == kind && occurrence-- == 0) return control;
        }
        throw std::out_of_range("no such control");
    }
};

TEST_F(GUIToolsTest, LabelColumnsEndTogetherAndTogglesIndentFurther) {
    Draw([] {
        GUITools::SetLabelWidth(250);
        // An indent lasts as long as its scope object, so each needs a named local. An unnamed
        // temporary would end before the label is drawn.
        auto first = GUITools::Indent();
        auto second = GUITools::Indent();
        GUITools::LabelField("label");
        GUITools::Toggle("switch", false);
    });
    EXPECT_EQ(GUITools::indentLevel, 0);
    // Two indents start the label at 30 and cut its width to 250 - 30 = 220, so its column still
    // ends at 250. The toggle starts 7 further right, at 37.
    EXPECT_FLOAT_EQ(Control(GuiControlKind::Label).x, 30);
    EXPECT_FLOAT_EQ(Control(GuiControlKind::Label).width, 220);
    EXPECT_FLOAT_EQ(Control(GuiControlKind::Toggle).x, 37);
}

TEST_F(GUIToolsTest, FoldoutTogglesOnItsSignAndItsText) {
    bool open = false;
    // Foldout keeps no state here: it takes the old value and returns the new one, so the result
    // must be assigned back for a click to last.
    Draw([&] { open = GUITools::Foldout(open, "Items"); });
    // Shows compares whole texts, so the space after the plus counts; the open sign has none.
    EXPECT_TRUE(Shows("+ "));
    Click("Items");
    Frames(1);
    EXPECT_TRUE(open);
    EXPECT_TRUE(Shows("-"));
    Click("-");
    EXPECT_FALSE(open);
}

TEST_F(GUIToolsTest, NumberAndTextFields) {
    int number = 5;
    std::optional<std::string> absent;
    std::optional<std::string> shown;
    Draw([&] {
        number = GUITools::IntField("n", number);
        shown = GUITools::TextField("t", absent);
    });
    // An absent text comes back absent, so merely drawing the field does not turn it into an empty
    // string.
    EXPECT_FALSE(shown);
    EXPECT_TRUE(Shows("null"));
    // Clearing the field gives 0 instead of keeping the earlier 5.
    TypeAfter("n", "");
    EXPECT_EQ(number, 0);
    TypeAfter("n", "12");
    EXPECT_EQ(number, 12);
}

TEST_F(GUIToolsTest, ScopesCloseInOrderAlsoOnAnError) {
    Draw([] {
        try {
            auto row = GUITools::HorizontalScope();
            auto tint = GUITools::Color({1, 0, 0, 1});
            auto indent = GUITools::Indent();
            // Unwinding destroys the indent, the tint and the row in that order, the reverse of
            // their creation, so the label drawn after the catch is under none of them.
            throw std::runtime_error("drawing failed");
        } catch (const std::runtime_error&) {
        }
        GUITools::LabelField("after");
    });
    EXPECT_EQ(GUITools::indentLevel, 0);
    EXPECT_EQ(Control(GuiControlKind::Label).depth, 1);
    EXPECT_EQ(Control(GuiControlKind::Label).tint, engine::Color::White());
    EXPECT_FALSE(CapturedLog().Contains(engine::LogLevel::Error, "GUI"));
    EXPECT_FALSE(GUITools::IsInEditor());
}

TEST_F(GUIToolsTest, ResizeArrayKeepsElementsAndFillsWithNewOnes) {
    const Value texts = Value::Object(reflect::ArrayOf<std::string>(),
                                      std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b", "c"}));
    const auto items = [](const Value& array) { return array.As<std::vector<std::string>>(*array.RuntimeType()); };
    const Value longer = TypeTools::ResizeArray(texts, 5);
    EXPECT_EQ(items(longer), (std::vector<std::string>{"a", "b", "c", "", ""}));
    // Resizing gives a new instance, so a caller has to store the result; whoever holds the old
    // array keeps the old one.
    EXPECT_FALSE(longer.SameInstance(texts));
    EXPECT_EQ(items(TypeTools::ResizeArray(texts, 1)), std::vector<std::string>{"a"});
    EXPECT_THROW(TypeTools::ResizeArray(texts, -1), DataInspector::ArgumentError);
    try {
        TypeTools::ResizeArray(Value(), 1);
        FAIL();
    } catch (const DataInspector::ArgumentNullError& error) {
        EXPECT_EQ(error.paramName, "array");
    }
}

TEST_F(GUIToolsTest, GenericArgumentsAreFoundThroughBaseClasses) {
    const auto& list = reflect::TypeRegistry::Instance().ListDefinition();
    EXPECT_EQ(TypeTools::FindGenericParamType(&TypeOf<fixtures::StringList>(), list, 0), &TypeOf<std::string>());
    // A list has a single type argument, so index 1 finds nothing. A type with no list among its
    // bases also gives null, not an error.
    EXPECT_EQ(TypeTools::FindGenericParamType(&TypeOf<fixtures::StringList>(), list, 1), nullptr);
    EXPECT_EQ(TypeTools::FindGenericParamType(&TypeOf<fixtures::Leaf>(), list, 0), nullptr);
}

TEST_F(GUIToolsTest, SortsByNaturalOrderAndIgnoresWhatCannotBeCompared) {
    std::vector<Value> numbers{reflect::Box(3), reflect::Box(1), reflect::Box(2)};
    TypeTools::TrySort(numbers);
    EXPECT_EQ(numbers[0].ToText() + numbers[1].ToText() + numbers[2].ToText(), "123");
    // A number and a text have no common order. The sort must not throw, and the order it leaves
    // is not checked.
    std::vector<Value> mixed{reflect::Box(3), Value::Text("x")};
    EXPECT_NO_THROW(TypeTools::TrySort(mixed));
}

TEST_F(GUIToolsTest, GetValueExReadsFieldsPropertiesAndConverts) {
    auto set = std::make_shared<std::set<int>>(std::set<int>{1, 2, 3});
    const Value value = Value::Object(TypeOf<std::set<int>>(), set);
    EXPECT_EQ(TypeTools::GetValueEx(value, "Count", TypeOf<int32_t>()).As<int32_t>(TypeOf<int32_t>()), 3);
    // A missing member gives a zero of the requested type, whereas an empty source gives an empty
    // Value, so a caller can tell the two apart.
    EXPECT_EQ(TypeTools::GetValueEx(value, "Missing", TypeOf<int32_t>()).As<int32_t>(TypeOf<int32_t>()), 0);
    EXPECT_FALSE(TypeTools::GetValueEx(Value(), "Count", TypeOf<int32_t>()));
    EXPECT_THROW(TypeTools::CreateInstance(TypeOf<fixtures::NoDefault>()), DataInspector::MissingMethodError);
    EXPECT_EQ(TypeTools::CreateInstance(TypeOf<std::string>()).ToText(), "");
}

}  // namespace
