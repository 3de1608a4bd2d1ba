/*
 * Builds template trees in code and checks the scene objects that come out of them.
 * TemplateBuilder describes a tree, Build turns it into a template, and Instantiate creates the
 * objects, sets their fields and wakes their components. The tests cover nested and inactive
 * parts, the moment of waking, errors that name the place in the tree, reading from text, file or
 * asset bytes, and field readers for derived classes. A shared wake log lets a test controller
 * report what it could see when it woke.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetDecoder.h"
#include "platform/assets/Template.h"
#include "platform/assets/TemplateBuilder.h"
#include "platform/assets/TemplateFieldReaders.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Light.h"
#include "platform/engine/ReflectionProbe.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

using engine::TemplateBuilder;
using ::testing::ElementsAre;

namespace {

// What a controller saw when it woke.
struct WakeLog {
    std::vector<std::string> lines;
};
// Global because the engine creates the controllers, so a test has no chance to hand them a log.
// SetUp clears it before each test.
std::shared_ptr<WakeLog> g_wakes = std::make_shared<WakeLog>();

class UITestBoxController : public engine::Component {
protected:
    void OnWake() override {
        // Looks up a grandchild, which can be found only if the children were attached before this
        // call. The line it logs therefore shows whether waking came too early.
        auto ok = GetTransform()->Find("Panel/OK");
        g_wakes->lines.push_back(std::string("wake, OK ") + (ok ? "found" : "missing"));
    }
};
// Registers the class under the name that templates and Instantiate use to ask for it.
ENGINE_REGISTER_COMPONENT(UITestBoxController, "UITestBoxController")

// A game class derived from a widget, with a field of its own.
class BadgeImage : public engine::Image {
public:
    int count = 0;
    // Copies through the copy constructor, so count and the Image fields both carry over. Without
    // this override the inherited Clone would not know the derived class.
    std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<BadgeImage>(*this); }
};
ENGINE_REGISTER_COMPONENT(BadgeImage, "BadgeImage")

class TemplateInstantiateTest : public EngineFixture {
protected:
    void SetUp() override { g_wakes->lines.clear(); }

    // "UITestBox" > "Panel" > {"OK" button, "Hidden" (inactive) > "Deep" text}, and a scroll view.
    static TemplateBuilder Box() {
        // Each call returns a new builder, so a test can change its copy, for instance with
        // Active(false), without touching the others.
        return TemplateBuilder("UITestBox")
            .Layer(5)
            .Rect({{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}})
            .Component("Canvas", {{"sortingOrder", 7}})
            .Child(TemplateBuilder("Panel")
                       .Transform({{"position", {0, 10, 0}}, {"rotation", {0, 90, 0}}, {"scale", {2, 2, 2}}})
                       .Child(TemplateBuilder("OK")
                                  .Rect({{"sizeDelta", {200, 80}}, {"anchoredPosition", {0, -300}}})
                                  .Component("Image", {{"sprite", "ui_btn_ok"}, {"color", {1, 0, 0, 1}}})
                                  .Component("Button", {{"interactable", false}}))
                       .Child(TemplateBuilder("Hidden").Active(false).Child(
                           TemplateBuilder("Deep").Component("Text", {{"text", "&key.UI_BUTTON_OK"}}))))
            .Child(
                TemplateBuilder("Scroll")
                    .Rect({{"sizeDelta", {300, 300}}})
                    .Component("ScrollRect", {{"content", "Viewport/Content"}, {"horizontal", false}})
                    .Child(TemplateBuilder("Viewport").Rect({}).Child(TemplateBuilder("Content").Rect({}))));
    }
};

TEST_F(TemplateInstantiateTest, ANestedPartlyInactiveTreeIsBuiltAsAClone) {
    auto uiRoot = engine::SceneObject::Create("UIRoot");
    auto box = Box().Build()->Instantiate(uiRoot->GetTransform());
    ASSERT_TRUE(box);
    // The instance gets "(Clone)" after the template's root name, so a search by name has to
    // include it.
    EXPECT_EQ(box->Name(), "UITestBox(Clone)");
    EXPECT_EQ(box->GetTransform()->Parent(), uiRoot->GetTransform());
    EXPECT_EQ(box->Layer(), 5);
    EXPECT_EQ(box->GetComponent<engine::Canvas>()->SortingOrder(), 7);

    auto panel = box->GetTransform()->Find("Panel");
    EXPECT_EQ(panel->LocalPosition(), glm::vec3(0, 10, 0));
    // A turn of 90 degrees about y takes forward from z to x. The tolerance absorbs rounding in
    // the rotation.
    EXPECT_NEAR(panel->Forward().x, 1, 1e-5);
    EXPECT_EQ(panel->LocalScale(), glm::vec3(2, 2, 2));

    auto ok = box->GetTransform()->Find("Panel/OK")->GetSceneObject();
    EXPECT_FALSE(ok->GetComponent<engine::Button>()->Interactable());
    auto image = ok->GetComponent<engine::Image>();
    EXPECT_EQ(image->GetSprite()->Name(), "ui_btn_ok");
    EXPECT_EQ(image->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(engine::RectTransform::Of(ok)->AnchoredPosition(), glm::vec2(0, -300));

    auto hidden = box->GetTransform()->Find("Panel/Hidden")->GetSceneObject();
    EXPECT_FALSE(hidden->ActiveSelf());
    auto deep = box->GetTransform()->Find("Panel/Hidden/Deep")->GetSceneObject();
    EXPECT_TRUE(deep->ActiveSelf());
    // "Deep" is active itself, but its parent "Hidden" is not, so it is inactive in the hierarchy.
    EXPECT_FALSE(deep->ActiveInHierarchy());
    // The text comes back as the raw key; building the tree does not replace it.
    EXPECT_EQ(deep->GetComponent<engine::Text>()->GetText(), "&key.UI_BUTTON_OK");

    auto scroll = box->GetTransform()->Find("Scroll")->GetSceneObject()->GetComponent<engine::ScrollRect>();
    // The path "Viewport/Content" starts at the object carrying the ScrollRect, not at the root.
    // It points to a child, so it can be resolved only once that child exists.
    EXPECT_EQ(scroll->Content()->GetSceneObject(),
              box->GetTransform()->Find("Scroll/Viewport/Content")->GetSceneObject());
    EXPECT_FALSE(scroll->horizontal);

    // Each instance is a fresh tree.
    auto second = Box().Build()->Instantiate();
    EXPECT_NE(second, box);
    // Without a parent argument the instance stays at the top level, and its parent compares equal
    // to an empty reference.
    EXPECT_EQ(second->GetTransform()->Parent(), engine::Ref<engine::Transform>());
}

TEST_F(TemplateInstantiateTest, AControllerByClassNameWakesAtOnceWhenActiveElseAtFirstActivation) {
    auto active = Box().Build();
    // The controller isn't part of the template; it is added to the root by its registered name.
    active->Instantiate({}, "UITestBoxController");
    EXPECT_THAT(g_wakes->lines, ElementsAre("wake, OK found"));

    g_wakes->lines.clear();
    auto inactive = Box().Active(false).Build()->Instantiate({}, "UITestBoxController");
    // An inactive root holds the wake back, so nothing may be logged until SetActive(true).
    EXPECT_TRUE(g_wakes->lines.empty());
    EXPECT_FALSE(inactive->ActiveSelf());
    inactive->SetActive(true);
    EXPECT_THAT(g_wakes->lines, ElementsAre("wake, OK found"));
    // Switching off and on again must not wake the controller a second time, so the log still has
    // one line.
    inactive->SetActive(false);
    inactive->SetActive(true);
    EXPECT_EQ(g_wakes->lines.size(), 1u);
}

TEST_F(TemplateInstantiateTest, ComponentsListedInTheTemplateWakeOnlyOnceTheTreeIsComplete) {
    // The component is listed before the children on purpose: if it woke as soon as it was added,
    // it would log "missing".
    auto tree = TemplateBuilder("UITestBox")
                    .Component("UITestBoxController")
                    .Child(TemplateBuilder("Panel").Child(TemplateBuilder("OK")))
                    .Build();
    tree->Instantiate();
    EXPECT_THAT(g_wakes->lines, ElementsAre("wake, OK found"));
}

TEST_F(TemplateInstantiateTest, ABadTreeIsLoggedWithWhereAndLeavesNothingBehind) {
    struct Case {
        const char* label;
        TemplateBuilder tree;
        const char* expected;
    };
    // The expected text pins down how a place is written: object names joined by "/", then the
    // component's index and type, then the field. A wrong sortingOrder on the first component of
    // A, below W, gives "W/A.components[0].Canvas.sortingOrder".
    const std::vector<Case> cases = {
        {"wrong type",
         TemplateBuilder("W").Child(TemplateBuilder("A").Component("Canvas", {{"sortingOrder", "x"}})),
         "W/A.components[0].Canvas.sortingOrder: expected a whole number"},
        {"unknown type", TemplateBuilder("W").Component("NoSuchWidget"),
         "unknown component type \"NoSuchWidget\""},
        {"broken path", TemplateBuilder("W").Component("ScrollRect", {{"content", "Nope/Content"}}),
         "ScrollRect.content: nothing fitting at \"Nope/Content\""},
        {"bad vector", TemplateBuilder("W").Rect({{"pivot", {1, 2, 3}}}), "W.rect.pivot: expected 2 numbers"},
    };
    for (const Case& c : cases) {
        CapturedLog().Clear();
        EXPECT_FALSE(c.tree.Build()->Instantiate()) << c.label;
        EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, c.expected)) << c.label;
        // The root may already exist when a deeper fault is found, so both the plain name and the
        // clone name are searched to prove that a failed build was removed.
        EXPECT_FALSE(engine::SceneObject::Find("W")) << c.label;
        EXPECT_FALSE(engine::SceneObject::Find("W(Clone)")) << c.label;
    }
}

TEST_F(TemplateInstantiateTest, ParseAcceptsOnlyTemplateDocuments) {
    // In order: no JSON at all, the wrong kind, no root, and a root without a name.
    for (const char* text : {"not json", R"({"kind":"bundle","root":{"name":"A"}})", R"({"kind":"template"})",
                             R"({"kind":"template","root":{"active":true}})"}) {
        CapturedLog().Clear();
        EXPECT_FALSE(engine::Template::Parse(text, "bad.json")) << text;
        EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "Template 'bad.json'")) << text;
    }
    auto parsed = engine::Template::Parse(Box().ToText(), "UI/UITestBox");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->RootName(), "UITestBox");
    // The template's own name is the one passed to Parse, and is separate from the root object's
    // name.
    EXPECT_EQ(parsed->Name(), "UI/UITestBox");
    // Finding the deepest object shows that the nested children survived being written to text and
    // read back.
    EXPECT_TRUE(parsed->Instantiate()->GetTransform()->Find("Panel/Hidden/Deep"));
}

TEST_F(TemplateInstantiateTest, FilesAndBundleAssetsReadTheSameFormat) {
    const auto file = DataFolder() / "UITestBox.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(file) << Box().ToText();
    auto loaded = engine::Template::Load(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Instantiate()->Name(), "UITestBox(Clone)");
    EXPECT_FALSE(engine::Template::Load(DataFolder() / "missing.json"));

    // Kept in a variable so the bytes viewed by AsBytes stay alive during the decoding.
    const std::string text = Box().ToText();
    const auto asset = engine::AssetDecoder::Decode("UITestBox", engine::AssetKind::Template,
                                                    engine::crypto::AsBytes(text), {});
    ASSERT_TRUE(std::dynamic_pointer_cast<engine::Template>(asset));
}

TEST_F(TemplateInstantiateTest, DerivedClassesGetTheirBasesFieldsAndTheirOwnReaders) {
    // Registered before the template is instantiated, since that is when fields are read. This
    // reader handles just count; fillAmount and raycastTarget belong to Image and must still be
    // read by the base class's reader.
    engine::TemplateFieldReaders::Register<BadgeImage>(
        [](BadgeImage& badge, const engine::TemplateContext& fields) {
            badge.count = fields.Int("count", 0);
        });
    auto badge = TemplateBuilder("Badge")
                     .Component("BadgeImage", {{"fillAmount", 0.5}, {"raycastTarget", false}, {"count", 3}})
                     .Build()
                     ->Instantiate()
                     ->GetComponent<BadgeImage>();
    ASSERT_TRUE(badge);
    EXPECT_FLOAT_EQ(badge->FillAmount(), 0.5f);
    EXPECT_FALSE(badge->RaycastTarget());
    EXPECT_EQ(badge->count, 3);
}

TEST_F(TemplateInstantiateTest, LightsAndProbesKeepTheirEnabledFlagInCopies) {
    auto room = TemplateBuilder("Room")
                    .Child(TemplateBuilder("Sun").Component("Light", {{"enabled", false}}))
                    .Child(TemplateBuilder("Probe").Component("ReflectionProbe"))
                    .Build()
                    ->Instantiate();
    const auto lights = room->GetComponentsInChildren<engine::Light>(true);
    const auto probes = room->GetComponentsInChildren<engine::ReflectionProbe>(true);
    ASSERT_EQ(lights.size(), 1u);
    ASSERT_EQ(probes.size(), 1u);
    // The light was switched off by the template, while the probe gave no fields and so shows the
    // default, enabled.
    EXPECT_FALSE(lights[0]->Enabled());
    EXPECT_TRUE(probes[0]->Enabled());
    // Copies the finished room rather than the template, so the flag has to survive the copying of
    // components too.
    EXPECT_FALSE(engine::Instantiate(room)->GetComponentInChildren<engine::Light>(true)->Enabled());
}

}  // namespace
