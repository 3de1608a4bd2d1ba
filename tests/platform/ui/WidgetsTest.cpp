/*
 * Checks UI components on small scenes: which changes they announce, how they limit their input,
 * what a copy keeps and which stencil states nested masks produce. Tests act through setters,
 * typed text or a simulated click, and listeners append to shared vectors, so an expected list
 * fixes the values, the number and the order of notifications at once. Only the back key test
 * steps frames; the others expect their effects immediately.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Animator.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ui_test_scene.h"
#include "support/EngineFixture.h"

using namespace uitest;
using ::testing::ElementsAre;

namespace {

class WidgetsTest : public EngineFixture {};

// Answers "OnPrivacy" messages.
class MessageProbe : public engine::Component {
public:
    // Argument of the last accepted message. It is shared, so a test can hold on to it apart from
    // the component.
    std::shared_ptr<std::string> received = std::make_shared<std::string>();
    bool OnMessage(const std::string& method, const std::string& argument) override {
        // The result says whether the message was taken; for other method names the stored
        // argument stays untouched.
        if (method != "OnPrivacy") return false;
        *received = argument;
        return true;
    }
};

TEST_F(WidgetsTest, ToggleNotifiesOnlyRealChangesAndShowsItsCheckMark) {
    auto canvas = MakeCanvas("UIRoot", 0);
    auto toggleObject = MakeBox(canvas, "Sound", {0, 0}, {80, 80});
    auto toggle = toggleObject->AddComponent<engine::Toggle>();
    auto check = MakeBox(toggleObject, "Check", {0, 0}, {40, 40})->GetComponent<engine::Image>();
    // The check mark covers the toggle's centre, the very point clicked below, so it must not
    // catch the raycast in the toggle's place.
    check->SetRaycastTarget(false);
    toggle->SetGraphic(check);
    auto values = std::make_shared<std::vector<bool>>();
    toggle->onValueChanged.Add([values](bool on) { values->push_back(on); });

    // The first call turns the toggle on and notifies, the second changes nothing and stays
    // silent, and the third turns it off silently but still hides the check mark.
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->Enabled());
    // The canvas origin is the screen centre, where the toggle lies. The click flips it from off
    // to on, which gives the second true in the list.
    engine::EventSystem::Click(ScreenAt({0, 0}));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    EXPECT_THAT(*values, ElementsAre(true, true));
}

TEST_F(WidgetsTest, SliderClampsAndRoundsItsValue) {
    auto slider = engine::SceneObject::Create("Volume")->AddComponent<engine::Slider>();
    slider->SetMaxValue(10);
    auto values = std::make_shared<std::vector<float>>();
    slider->onValueChanged.Add([values](float v) { values->push_back(v); });
    // Cut to the maximum of 10, and the listener gets the cut value, not 12. Switching to whole
    // numbers afterwards leaves 10 as it is and so adds no entry.
    slider->SetValue(12);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.6f);
    // Cut to the lower end, 0, without an entry in the list.
    slider->SetValueWithoutNotify(-1);
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    // A quarter of the range 0 to 10 is 2.5, which becomes 3 under whole numbers; rounding half to
    // even would give 2.
    slider->SetNormalizedValue(0.25f);
    EXPECT_THAT(*values, ElementsAre(10, 4, 3));  // 2.5 rounds away from zero
}

TEST_F(WidgetsTest, InputFieldCountsCharactersAndValidatesEachTypedOne) {
    auto object = engine::SceneObject::Create("Name");
    auto field = object->AddComponent<engine::InputField>();
    auto label = object->AddComponent<engine::Text>();
    field->SetTextComponent(label);
    field->SetCharacterLimit(4);
    // Returning 0 drops the character, so it neither enters the text nor uses up the limit.
    field->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t { return c == '!' ? 0 : c; };
    auto changes = std::make_shared<std::vector<std::string>>();
    field->onValueChanged.Add([changes](const std::string& text) { changes->push_back(text); });

    field->Type("a!名字bc");
    // The '!' is refused without a notification, the next three characters fill the limit of 4,
    // and the final c finds no room. The limit counts characters, not bytes: the result has 4
    // characters in 8 bytes of UTF-8.
    EXPECT_EQ(field->GetText(), "a名字b");
    EXPECT_EQ(label->GetText(), "a名字b");
    EXPECT_THAT(*changes, ElementsAre("a", "a名", "a名字", "a名字b"));

    // A malformed byte counts as one character; a cut text holds U+FFFD in its place.
    field->SetText("ab\xff" "cdef");
    // a, b, the bad byte and c make up the four characters. The literal above is split in two
    // because the letters c to f are hex digits and would otherwise be read into the \xff escape.
    EXPECT_EQ(field->GetText(), "ab\uFFFDc");
    field->SetText("abcdef");
    EXPECT_EQ(field->GetText(), "abcd");
    // Blocks typing from here on, while the text already set stays.
    field->SetInteractable(false);
    field->Type("x");
    EXPECT_EQ(field->GetText(), "abcd");
}

TEST_F(WidgetsTest, MasksWriteNestedStencilBitsAndClipTheirChildren) {
    auto canvas = MakeCanvas("UIRoot", 0);
    auto outer = MakeBox(canvas, "Outer", {0, 0}, {200, 200});
    auto outerMask = outer->AddComponent<engine::Mask>();
    auto inner = MakeBox(outer, "Inner", {0, 0}, {100, 100});
    auto innerMask = inner->AddComponent<engine::Mask>();
    // The mask goes on writing its stencil bits with its graphic hidden; the difference shows in
    // the fourth field of its state, 0 here against 15 for the outer mask.
    innerMask->setShowMaskGraphic(false);
    auto leaf = MakeBox(inner, "Leaf", {0, 0}, {10, 10})->GetComponent<engine::Image>();

    const engine::Material outerMaterial = outer->GetComponent<engine::Image>()->MaterialForRendering();
    // The outermost mask has nothing to be clipped by, so it writes its bit 1 without a test. Its
    // unmask material sets the stencil to zero again, so the bit does not leak into what is drawn
    // later.
    EXPECT_EQ(*outerMaterial.stencil,
              (engine::StencilState{1, engine::StencilOp::Replace, engine::CompareFunction::Always, 15}));
    EXPECT_EQ(*outerMask->UnmaskMaterial()->stencil,
              (engine::StencilState{1, engine::StencilOp::Zero, engine::CompareFunction::Always, 0}));

    // The reference 3 is the outer bit 1 plus the inner bit 2. The comparison looks at bit 1 only,
    // so the inner mask marks just those pixels that the outer one has marked.
    const engine::Material innerMaterial = inner->GetComponent<engine::Image>()->MaterialForRendering();
    // depth 1: the inner mask is itself clipped by the outer one, then marks bit 2.
    EXPECT_EQ(*innerMaterial.stencil,
              (engine::StencilState{3, engine::StencilOp::Replace, engine::CompareFunction::Equal, 0, 1, 3}));
    EXPECT_EQ(inner->GetComponent<engine::Image>()->CanvasRenderer().popMaterialCount, 1);

    // Under two masks a graphic is drawn where both bits are set (3), and it leaves the stencil as
    // it found it.
    EXPECT_EQ(*leaf->MaterialForRendering().stencil,
              (engine::StencilState{3, engine::StencilOp::Keep, engine::CompareFunction::Equal, 15, 3, 0}));
    // Switching a mask off changes the depth of everything below it, so the leaf has to drop its
    // known depth. With one mask left its reference falls from 3 to 1.
    innerMask->SetEnabled(false);
    EXPECT_TRUE(leaf->ShouldRecalculateStencil());
    EXPECT_EQ(leaf->MaterialForRendering().stencil->reference, 1);
}

TEST_F(WidgetsTest, CopiesKeepWidgetDataAndInnerReferencesButNoListeners) {
    auto root = engine::SceneObject::Create("Cell");
    auto toggle = root->AddComponent<engine::Toggle>();
    // The check mark is a child of the copied root, so the toggle's reference to it has to be
    // redirected to the child inside the copy.
    auto check = engine::SceneObject::Create("Check");
    check->GetTransform()->SetParent(root->GetTransform(), false);
    toggle->SetGraphic(check->AddComponent<engine::Image>());
    toggle->SetIsOnWithoutNotify(true);
    auto raw = root->AddComponent<engine::RawImage>();
    raw->SetMaterialFloat("_Progress", 0.5f);
    auto button = root->AddComponent<engine::Button>();
    auto clicks = std::make_shared<int>(0);
    button->onClick.Add([clicks] { ++*clicks; });

    auto copy = engine::Instantiate(root);
    EXPECT_EQ(copy->Name(), "Cell(Clone)");
    auto copiedToggle = copy->GetComponent<engine::Toggle>();
    EXPECT_TRUE(copiedToggle->IsOn());
    // A reference still aimed at the original would have the original root as its parent.
    EXPECT_EQ(copiedToggle->GetGraphic()->GetSceneObject()->GetTransform()->Parent(), copy->GetTransform());
    EXPECT_FLOAT_EQ(copy->GetComponent<engine::RawImage>()->GetMaterialFloat("_Progress"), 0.5f);
    // Raising the copy's own event must not reach the original's listener. The zero count below
    // shows that the listener is absent, not just quiet.
    copy->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_EQ(*clicks, 0);
    EXPECT_EQ(copy->GetComponent<engine::Button>()->onClick.Count(), 0u);
}

TEST_F(WidgetsTest, AnimatorKeepsParametersAndStates) {
    auto animator = engine::SceneObject::Create("Heart")->AddComponent<engine::Animator>();
    animator->SetBool("open", true);
    animator->SetInteger("stars", 3);
    animator->SetFloat("speed", 1.5f);
    animator->SetTrigger("pop");
    // Starts the state a quarter of the way through; the same 0.25 is read back, as no frame runs
    // in between.
    animator->Play("Idle", -1, 0.25f);
    EXPECT_TRUE(animator->GetBool("open"));
    EXPECT_EQ(animator->GetInteger("stars"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.5f);
    EXPECT_TRUE(animator->IsTriggerSet("pop"));
    // A trigger stays set until it is reset here; reading it does not use it up.
    animator->ResetTrigger("pop");
    EXPECT_FALSE(animator->IsTriggerSet("pop"));
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
    // A layer on which nothing was played answers with an empty name.
    EXPECT_EQ(animator->CurrentStateName(1), "");
}

TEST_F(WidgetsTest, BackKeyIsDownForOneFrameAndMessagesReachObjectsByName) {
    EXPECT_FALSE(engine::Input::GetBackKeyDown());
    // Pressed between frames, the key counts as down during the next frame and is up again in the
    // one after it, which the two polls record.
    engine::Input::PressBackKey();
    auto seen = std::make_shared<std::vector<bool>>();
    struct Poll : engine::Component {
        std::shared_ptr<std::vector<bool>> seen;
        void OnFrame(float) override { seen->push_back(engine::Input::GetBackKeyDown()); }
    };
    // The vector is handed over before any frame runs, because OnFrame uses the pointer without a
    // check.
    engine::SceneObject::Create("Poll")->AddComponent<Poll>()->seen = seen;
    Frames(2);
    EXPECT_THAT(*seen, ElementsAre(true, false));

    auto probe = engine::SceneObject::Create("UILogin(Clone)")->AddComponent<MessageProbe>();
    // The object is looked up by its full name, including the "(Clone)" that Instantiate appends
    // to copies.
    engine::Input::SendMessage("UILogin(Clone)", "OnPrivacy", "1");
    EXPECT_EQ(*probe->received, "1");
    // A name that matches no object is reported in the log; the call itself does not throw.
    engine::Input::SendMessage("Nobody", "OnPrivacy", "1");
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "Nobody"));
}

}  // namespace
