#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/FileBytes.h"
#include "platform/assets/Template.h"
#include "platform/engine/Screen.h"
#include "platform/json/Json.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "support/EngineFixture.h"
#include "support/ScriptedPlayer.h"
#include "support/SourceDir.h"

namespace {

using testsupport::ScriptedPlayer;
using Templates = std::map<std::string, std::filesystem::path>;

struct Variant {
    const char* name;
    int width;
    int height;
    bool tablet;
};
constexpr Variant kVariants[] = {{"phone", 1080, 1920, false}, {"tablet", 1536, 2048, true}};

// A list a window fills at run time, filled here with a few cells of the template it takes.
struct Fill {
    std::string list;  // below the window; in the tablet variant below the twin "IPAD" of its first part
    std::string cell;
    int cells;
};
// A state a window shows at run time: objects it shows or hides, lists it fills.
struct Scene {
    std::string window;
    std::string name;
    std::vector<std::string> show;
    std::vector<std::string> hide;
    std::vector<Fill> fills;
};
const std::string kStoreGrids = "SelectUI/ChooseGoodsItem/GoodsScrollView/Viewport/GridV/";
const std::vector<Scene> kScenes{
    // The type list lies over the picker and its detail panel until a type is chosen.
    {"UIGameStore", "the type list", {}, {"SelectUI", "SelectUIIPAD", "Msg"},
     {{"UIGameStoreTypes/GoodsScrollView/Viewport/GoodsGrid", "TypesItem", 6}}},
    {"UIGameStore", "a type's items", {}, {"UIGameStoreTypes"},
     {{kStoreGrids + "GoodsGridOwn", "GoodsItem", 5}, {kStoreGrids + "GoodsGridShop", "GoodsItem", 5}}},
    {"UIShop", "the gem page", {}, {}, {}},
    {"UIShop", "the cash page", {"MasterContent/CashListGroup", "MasterContentIPAD/CashListGroup"},
     {"MasterContent/GemListGroup", "MasterContentIPAD/GemListGroup"}, {}},
    // Windows showing one of two states at a time.
    {"UIVote", "waiting", {}, {"Voting", "VotingIPAD"}, {}},
    {"UIVote", "voting", {}, {"Waiting"}, {}},
    {"UICongratsPanel", "one button", {}, {"MasterContent/TwoButtonGroup", "MasterContentIPAD/TwoButtonGroup"}, {}},
    {"UICongratsPanel", "two buttons", {}, {"MasterContent/OnlyOneButtonGroup", "MasterContentIPAD/OnlyOneButtonGroup"}, {}},
    {"UIPiggyBankMain", "buyable", {}, {"UIPiggyBankMain/ButtonGroup/DisabledButton"}, {}},
    {"UIPiggyBankMain", "not buyable", {}, {"UIPiggyBankMain/ButtonGroup/BuyButton"}, {}},
    {"UIInHomeBottom", "the task panel", {}, {"Bottom/SpriteSelect/SelectUI", "BottomIPAD/SpriteSelect/SelectUI"}, {}},
    {"UIInHomeBottom", "the picker", {}, {"Bottom/SpriteSelect/MsgUI", "BottomIPAD/SpriteSelect/MsgUI"}, {}},
    // A mail shows one of its four layouts, by what the mail holds.
    {"UIPersonalEmail", "a mail with a picture, a text and rewards", {"Type1"}, {}, {}},
    {"UIPersonalEmail", "a mail with a picture and a text", {"Type2"}, {}, {}},
    {"UIPersonalEmail", "a mail with a text and rewards", {"Type3"}, {}, {}},
    {"UIPersonalEmail", "a mail with a result", {"Type4"}, {}, {}},
    {"UIChapterSelect", "the activity buttons",
     {"ActivitiesButtonGroup/UIPromotionPackLevelButton", "ActivitiesButtonGroup/UIPromotionPackTimeButton",
      "ActivitiesButtonGroup/UILimitedTimeDiscountButton"},
     {}, {{"ActivitiesButtonGroup", "UIPiggyBankButton", 1}}},
};

// Windows laid over everything below them on purpose (the guide's mask leaves only its hole open).
const std::set<std::string> kCoveringOnPurpose{"UIGuide"};

// Every window and cell template under content/UI, by name.
Templates ShippedTemplates() {
    Templates templates;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceDir() / "content/UI")) {
        if (entry.path().extension() != ".json") continue;
        const auto bytes = engine::FileBytes::Read(entry.path());
        const auto document = engine::json::Parse(std::string(bytes->begin(), bytes->end()));
        if (document.is_object() && document.value("kind", "") == "template")
            templates[entry.path().stem().string()] = entry.path();
    }
    return templates;
}

void ForEachObject(const engine::Ref<engine::Transform>& transform,
                   const std::function<void(const engine::Ref<engine::Transform>&)>& visit) {
    visit(transform);
    for (int index = 0; index < transform->ChildCount(); ++index) ForEachObject(transform->GetChild(index), visit);
}

// Shows the tablet or the phone variant of every layout that has both ("XIPAD" beside "X"), as the
// windows do when they wake.
void ChooseVariant(const engine::Ref<engine::SceneObject>& root, bool tablet) {
    ForEachObject(root->GetTransform(), [&](const engine::Ref<engine::Transform>& transform) {
        const std::string& name = transform->Name();
        if (!name.ends_with("IPAD") || !transform->Parent()) return;
        const auto phone = transform->Parent()->Find(name.substr(0, name.size() - 4));
        if (!phone) return;
        transform->GetSceneObject()->SetActive(tablet);
        phone->GetSceneObject()->SetActive(!tablet);
    });
}

// `path` in the variant shown: below the twin "IPAD" of its first part on a tablet, when there is one.
std::string PathIn(const engine::Ref<engine::SceneObject>& window, const std::string& path, bool tablet) {
    const std::string top = path.substr(0, path.find('/'));
    if (tablet && window->GetTransform()->Find(top + "IPAD")) return top + "IPAD" + path.substr(top.size());
    return path;
}

// Adds copies of the shipped cell (its tablet form "<cell>Small" on a tablet, when there is one).
void FillList(const engine::Ref<engine::SceneObject>& window, const Fill& fill, bool tablet,
              const Templates& templates) {
    const auto list = window->GetTransform()->Find(PathIn(window, fill.list, tablet));
    ASSERT_TRUE(list) << fill.list;
    const bool small = tablet && templates.contains(fill.cell + "Small");
    const auto cell = engine::Template::Load(templates.at(small ? fill.cell + "Small" : fill.cell));
    ASSERT_TRUE(cell) << fill.cell;
    for (int index = 0; index < fill.cells; ++index) cell->Instantiate(list);
}

// Shows the objects the scene shows, hides those it hides (skipping those the window lacks) and fills
// its lists.
void SetScene(const engine::Ref<engine::SceneObject>& window, const Scene& scene, bool tablet,
              const Templates& templates) {
    for (const auto& [paths, active] : {std::pair(scene.show, true), std::pair(scene.hide, false)}) {
        for (const std::string& path : paths) {
            if (const auto object = window->GetTransform()->Find(path)) object->GetSceneObject()->SetActive(active);
        }
    }
    for (const Fill& fill : scene.fills) FillList(window, fill, tablet, templates);
}

// Moves the content of every scroll view above `control` the least that brings the control's rectangle
// into the view, as a drag there would.
void ScrollIntoView(const engine::Ref<engine::SceneObject>& control) {
    for (auto t = control->GetTransform()->Parent(); t; t = t->Parent()) {
        const auto scroll = t->GetSceneObject()->GetComponent<engine::ScrollRect>();
        if (!scroll || !scroll->Content()) continue;
        const auto view = scroll->Viewport() ? scroll->Viewport() : engine::RectTransform::Of(t->GetSceneObject());
        const auto viewCorners = view->GetWorldCorners();
        const auto corners = engine::RectTransform::Of(control)->GetWorldCorners();
        glm::vec2 shift(0, 0);
        for (int axis = 0; axis < 2; ++axis) {
            if (!(axis == 0 ? scroll->horizontal : scroll->vertical)) continue;
            if (corners[2][axis] > viewCorners[2][axis]) shift[axis] = viewCorners[2][axis] - corners[2][axis];
            if (corners[0][axis] + shift[axis] < viewCorners[0][axis])
                shift[axis] = viewCorners[0][axis] - corners[0][axis];
        }
        scroll->Content()->SetAnchoredPosition(scroll->Content()->AnchoredPosition() + shift);
    }
}

// Whether a part of the control can be hit at all: one that cannot (a slider that only shows a share) is
// not pressed.
bool Hittable(const engine::Ref<engine::SceneObject>& control) {
    for (const auto& graphic : control->GetComponentsInChildren<engine::Graphic>(false)) {
        if (graphic->RaycastTarget() && graphic->IsActiveAndEnabled()) return true;
    }
    return false;
}

// The centre and four inner points: a control too large for its place is covered away from its centre.
constexpr glm::vec2 kProbes[] = {{0.5f, 0.5f}, {0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}};

struct Findings {
    std::vector<std::string> lines;
    int offScreen = 0;
    int covered = 0;
};

// Whether the topmost hit at `point` is a control laid inside `control` (a cell's own button).
bool NestedControlAt(const engine::Ref<engine::SceneObject>& control, const glm::vec2& point) {
    const auto hits = engine::EventSystem::RaycastAll(point);
    if (hits.empty()) return false;
    for (auto t = hits.front().object->GetTransform(); t && t != control->GetTransform(); t = t->Parent()) {
        if (t->GetSceneObject()->GetComponent<engine::Selectable>()) return t->IsChildOf(*control->GetTransform());
    }
    return false;
}

void CheckControl(const engine::Ref<engine::SceneObject>& control, Findings& findings) {
    ScrollIntoView(control);
    for (const glm::vec2& probe : kProbes) {
        const glm::vec2 point = ScriptedPlayer::ScreenPointAt(control, probe);
        const std::string why = ScriptedPlayer::WhyNotTappableAt(control, point);
        if (why.empty() || NestedControlAt(control, point)) continue;
        ++(why.find("off the screen") != std::string::npos ? findings.offScreen : findings.covered);
        findings.lines.push_back("  " + ScriptedPlayer::PathOf(control) + ": " + why);
        return;
    }
}

// Every active, interactable control of the window in the scene (none: as shipped) at the screen size of
// the variant.
Findings CheckTemplate(const std::filesystem::path& file, const Scene* scene, const Variant& variant,
                       const Templates& templates) {
    engine::Screen::setResolution(variant.width, variant.height);
    const auto screen = engine::SceneObject::Create("Screen");
    engine::RectTransform::Of(screen);
    screen->AddComponent<engine::Canvas>();
    const auto window = engine::Template::Load(file)->Instantiate(screen->GetTransform());
    ChooseVariant(window, variant.tablet);
    if (scene) SetScene(window, *scene, variant.tablet, templates);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(engine::RectTransform::Of(screen));
    Findings findings;
    for (const auto& control : window->GetComponentsInChildren<engine::Selectable>(false)) {
        if (control->IsInteractable() && Hittable(control->GetSceneObject()))
            CheckControl(control->GetSceneObject(), findings);
    }
    engine::DestroyImmediate(screen);
    return findings;
}

// The scenes the check shows a window in: those named for it, else the window as shipped.
std::vector<const Scene*> ScenesOf(const std::string& window) {
    std::vector<const Scene*> scenes;
    for (const Scene& scene : kScenes) {
        if (scene.window == window) scenes.push_back(&scene);
    }
    if (scenes.empty()) scenes.push_back(nullptr);
    return scenes;
}

class TemplatesReachTest : public EngineFixture {};

// A player can press every control of every shipped window and cell: at its centre and at inner points it
// lies on the screen and inside the view of its scroll view (scrolled there), and the topmost hit there
// belongs to it.
TEST_F(TemplatesReachTest, EveryControlOfEveryTemplateLiesOnTheScreenUncovered) {
    const Templates templates = ShippedTemplates();
    ASSERT_GT(templates.size(), 40u);
    std::string report;
    for (const auto& [name, path] : templates) {
        if (kCoveringOnPurpose.contains(name)) continue;
        for (const Scene* scene : ScenesOf(name)) {
            for (const Variant& variant : kVariants) {
                const Findings findings = CheckTemplate(path, scene, variant, templates);
                if (findings.lines.empty()) continue;
                report += "\n" + name + (scene ? ", " + scene->name : "") + " (" + variant.name +
                          "): " + std::to_string(findings.offScreen) + " off the screen, " +
                          std::to_string(findings.covered) + " covered";
                for (const std::string& line : findings.lines) report += "\n" + line;
            }
        }
    }
    EXPECT_TRUE(report.empty()) << "controls a player cannot press:" << report;
}

}  // namespace
