/*
 * Checks how guides are shown over a target, finished and saved, and how the same overlay serves
 * as a speech bubble. GuideTest loads a five-row table, opens a test screen and drives a
 * GuideSyetem, then looks at the overlay, the finished guides in memory and the steps in the save.
 * The two records differ: a finished guide enters the memory list at once, while its step is saved
 * when the step's guides are done. Restart drops the first and keeps the second. Row order
 * matters, because a guide is refused until those before it are finished.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "UITestWindows.h"
#include "assets/tables/TableManager.h"
#include "framework/RoutineManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui/GuideSyetem.h"
#include "ui/guide/UIGuideController.h"

namespace {

using glm::vec2;
using glm::vec3;

// Two steps of two guides, then a guide of its own step that the close button leaves unfinished.
constexpr const char* kGuideTable = R"([
  {"id": 8000, "DesTxt": "UI_BUTTON_OK", "DesDirection": 1, "DesOffset": "0,120", "DesDirectionPad": 2, "DesOffsetPad": "-40,160", "TapCircle": 0, "StepId": 1},
  {"id": 8010, "DesTxt": "UI_BUTTON_Continue", "DesDirection": 3, "DesOffset": "30", "DesDirectionPad": 3, "DesOffsetPad": "30", "TapCircle": 1, "StepId": 1},
  {"id": 8050, "DesTxt": "UI_BUTTON_OK", "DesDirection": 0, "DesOffset": "x,y", "DesDirectionPad": 0, "DesOffsetPad": "", "TapCircle": 0, "StepId": 2},
  {"id": 8060, "DesTxt": "UI_BUTTON_OK", "DesDirection": 1, "DesOffset": "0,100", "DesDirectionPad": 1, "DesOffsetPad": "0,100", "TapCircle": 0, "StepId": 2},
  {"id": 9015, "DesTxt": "UI_BUTTON_OK", "DesDirection": 1, "DesOffset": "0,100", "DesDirectionPad": 1, "DesOffsetPad": "0,100", "TapCircle": 0, "StepId": 3}
])";

// The guide on the shipped overlay, a saved game, and a test screen with two targets: "Target" (a
// button of 300 x 120 whose click finishes the shown guide) and "Other".
class GuideTest : public UIWindowsFixture {
protected:
    // The window and the table are written before ReadyWindows and InitLocation, and Restart comes
    // after both so that the new guide system finds the rows loaded. The resolution is fixed
    // because the bubble's side and offset depend on the screen's shape.
    GuideTest() {
        const std::string target =
            R"(,{"name":"Target","rect":{"sizeDelta":[300,120],"anchoredPosition":[100,-400]},
                                        "components":[{"type":"Image"},{"type":"Button"}]},
                                       {"name":"Other","rect":{"sizeDelta":[100,100],"anchoredPosition":[-200,300]},
                                        "components":[{"type":"Image"}]})";
        AddWindow("UITestA", target);
        Write("configs/guide.json", kGuideTable);
        UseSave();
        ReadyWindows();
        MirelSDK::TableManager::Instance()->InitLocation("configs");
        engine::Screen::setResolution(1080, 1920);
        Restart();
        screen = Open("UITestA", UIWindowLayer::Normal);
        // The click goes to whichever system guide holds at that moment, so the binding still
        // works after Restart has replaced it.
        screen->BindEvent("Target", [this](auto) {
            guide->Guide_Click([this](bool shown, int id) { clicks.emplace_back(shown, id); });
        });
    }

    // A new run: the guides finished in memory are forgotten, the save stays.
    void Restart() {
        guide = std::make_unique<GuideSyetem>();
        guide->ToGlobal();
        guide->OnGameResReady();
    }

    // Shows a guide over a target of the test screen; true when the overlay opened.
    bool Show(int guideId, const std::string& target = "Target", vec2 sizeChange = vec2(0),
              vec2 offset = vec2(0), bool setComplate = false) {
        // Stays false both when the callback reports false and when GuideShow does not run it, so
        // a refused guide reads as not opened. The callback writes to a local, so it must run
        // before GuideShow returns.
        bool opened = false;
        guide->GuideShow(
            screen->FindObj(target), guideId, [&opened](bool shown) { opened = shown; }, sizeChange, offset,
            setComplate);
        return opened;
    }

    static engine::Ref<UIGuideController> Overlay() {
        return Manager().GetUIWindow<UIGuideController>(UIGuideController::kWindowName);
    }
    static std::vector<int32_t> SavedSteps() {
        return MirelSDK::StorageManager::Instance()
            ->GetStorage<StorageDomora>()
            ->Guide()
            .GuideStepListNew()
            .Items();
    }
    static vec3 Position(const engine::Ref<engine::SceneObject>& object) {
        return object->GetTransform()->Position();
    }
    static std::vector<std::string> ShownArrows(const engine::Ref<UIGuideController>& overlay) {
        std::vector<std::string> shown;
        const auto group = overlay->DialogueArrowGroup->GetTransform();
        for (int i = 0; i < group->ChildCount(); ++i) {
            if (group->GetChild(i)->GetSceneObject()->ActiveSelf())
                shown.push_back(group->GetChild(i)->GetSceneObject()->Name());
        }
        return shown;
    }

    std::unique_ptr<GuideSyetem> guide;
    engine::Ref<RecordingWindow> screen;
    std::vector<std::pair<bool, int>> clicks;
};

TEST_F(GuideTest, AGuideOpensOverItsTargetOnlyAfterTheGuidesBeforeItAndItsTargetsClickFinishesIt) {
    EXPECT_FALSE(Show(8010)) << "8000 comes first";
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(guide->IsShowingGuideId(), 0);

    const auto target = engine::RectTransform::Of(screen->FindObj("Target"));
    // An off-centre pivot shows that the hole takes over its target's pivot. The size change is
    // taken away from the target's size, 300 - 20 = 280 and 120 - 10 = 110, while the offset is
    // added to its position.
    target->SetPivot({0.25f, 0.75f});
    ASSERT_TRUE(Show(8000, "Target", {20, 10}, {5, 7}));
    const engine::Ref<UIGuideController> overlay = Overlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->uiWindowLayer, UIWindowLayer::Guide);
    EXPECT_EQ(guide->IsShowingGuideId(), 8000);
    const auto hole = engine::RectTransform::Of(overlay->Hole);
    EXPECT_EQ(hole->Size(), vec2(280, 110));
    EXPECT_EQ(hole->Pivot(), vec2(0.25f, 0.75f));
    EXPECT_EQ(Position(overlay->Hole), Position(screen->FindObj("Target")) + vec3(5, 7, 0));
    EXPECT_TRUE(overlay->Hole->GetComponent<Hole>());
    EXPECT_FALSE(overlay->Hole->GetComponent<Hole>()->showMaskGraphic());
    ASSERT_TRUE(overlay->_holeImage);
    EXPECT_EQ(overlay->_holeImage->GetSprite()->Name(), "ui_public_pic_black");
    EXPECT_FLOAT_EQ(overlay->_holeImage->Color().a, 100.0f / 255.0f) << "TapCircle 0: dimmed";
    EXPECT_FALSE(overlay->Circle->ActiveSelf());
    EXPECT_EQ(overlay->DialogueTxt->GetText(), "OK");
    EXPECT_EQ(overlay->DialogueTxt->GetSceneObject()->Name(), "8000");
    EXPECT_FALSE(overlay->_goClose->ActiveSelf());

    // The bubble follows the screen's shape: the phone's direction and offset, then the tablet's.
    const struct {
        int width, height;
        vec3 offset;
        std::vector<std::string> arrows;
    } shapes[] = {{1080, 1920, {0, 120, 0}, {"Arrow1"}}, {1536, 2048, {-40, 160, 0}, {"Arrow2"}}};
    // The width is 0.56 of the height in the first shape and 0.75 in the second. The first takes
    // DesDirection 1 with "0,120", the second DesDirectionPad 2 with "-40,160".
    for (const auto& shape : shapes) {
        engine::Screen::setResolution(shape.width, shape.height);
        // Opening the overlay again with the same target lays it out for the new resolution. A
        // second GuideShow would be refused while 8000 is showing. Row 0 of the list is guide
        // 8000.
        overlay->OnOpenWindow(
            UIWindowArgs::Of(screen->FindObj("Target"), vec2(20, 10), vec2(5, 7), guide->_listTableGuide[0]));
        EXPECT_TRUE(overlay->Dialogue->ActiveSelf());
        EXPECT_EQ(overlay->Dialogue->GetTransform()->LocalPosition(),
                  overlay->Hole->GetTransform()->LocalPosition() + shape.offset)
            << shape.width;
        EXPECT_EQ(ShownArrows(overlay), shape.arrows) << shape.width;
    }

    // The tap goes through the hole to the target, whose click finishes the guide.
    engine::Screen::setResolution(1080, 1920);
    // GetCentralPos counts from the middle of the screen, so half of 1080 x 1920 is added to get
    // the point that Click takes.
    const vec2 centre = vec2(UIGuideController::GetCentralPos(screen->FindObj("Target"))) + vec2(540, 960);
    // The target reaches 150 to the left of its centre, the hole only 140: the hole's middle lies
    // 5 + 0.25 * 280 = 75 right of the target's pivot, the same as the target's own 0.25 * 300. A
    // point 147 to the left is therefore on the target but still covered by the overlay.
    EXPECT_FALSE(engine::EventSystem::Click(centre - vec2(147, 0)))
        << "on the target, but outside the smaller hole";
    EXPECT_TRUE(clicks.empty());
    ASSERT_TRUE(engine::EventSystem::Click(centre));
    EXPECT_EQ(clicks, (std::vector<std::pair<bool, int>>{{false, 8000}}));
    EXPECT_FALSE(Manager().GetUIWindow<UIGuideController>("UIGuide")) << "closed with destroy";
    EXPECT_EQ(guide->_listGuideId, (std::vector<int>{8000}));
    EXPECT_EQ(guide->IsShowingGuideId(), 0);
    EXPECT_TRUE(SavedSteps().empty()) << "step 1 is half done";
    EXPECT_FALSE(Show(8000)) << "finished in this run";
}

TEST_F(GuideTest, AStepIsSavedOnlyWhenAllItsGuidesAreFinishedInOneRun) {
    ASSERT_TRUE(Show(8000));
    guide->Guide_Click();
    ASSERT_TRUE(Show(8010));
    guide->Guide_Click();
    EXPECT_EQ(SavedSteps(), (std::vector<int32_t>{1}));
    EXPECT_TRUE(guide->IsTheStepAllFinish(1));
    EXPECT_TRUE(guide->IsListGuideFinished({8000, 8010}));

    ASSERT_TRUE(Show(8050)) << "step 2 follows the saved step 1";
    guide->Guide_Click();
    // 8050 is finished in memory, but its step is not saved because 8060 is still open, so the
    // restart loses it.
    Restart();
    EXPECT_FALSE(Show(8000)) << "its step is saved";
    EXPECT_FALSE(Show(8060)) << "8050 was not saved with its step";
    EXPECT_TRUE(Show(8050)) << "the half-done step starts again at its first unfinished guide";
    EXPECT_FALSE(guide->IsListGuideFinished({8050}));

    guide->SetGuideFinish(4242);  // no row: never recorded
    // 8050 was showing until that call, so even an id without a row ends the guide on show.
    EXPECT_EQ(guide->IsShowingGuideId(), 0);
    EXPECT_TRUE(guide->_listGuideId.empty());
    // Nothing stands before an id without a row, so the check on earlier guides passes, yet
    // GuideShow refuses the id all the same.
    EXPECT_TRUE(guide->IsFrontGuideAllFinish(4242));
    EXPECT_FALSE(Show(4242));

    // The older recording rule: step 1 and lower always, a later step only after the one before it.
    guide->SetGuideFinished(9015);
    EXPECT_EQ(SavedSteps(), (std::vector<int32_t>{1})) << "step 2 is not saved";
    // 8060 alone is enough to save step 2 here, although 8050 is not finished in memory: this call
    // goes by the saved steps, not by the other guides of the step. After that step 3 is accepted,
    // and the repeated call for 9015 adds no duplicate.
    guide->SetGuideFinished(8060);
    guide->SetGuideFinished(9015);
    guide->SetGuideFinished(9015);
    EXPECT_EQ(SavedSteps(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(GuideTest, ShowingRules) {
    int recalls = 0;
    ASSERT_TRUE(Show(8000));
    const auto first = Overlay();
    // The call is dropped without running its callback, so a caller waiting for an answer gets
    // none.
    guide->GuideShow(screen->FindObj("Other"), 8010, [&recalls](bool) { ++recalls; });
    EXPECT_EQ(recalls, 0) << "a guide is showing";
    EXPECT_EQ(guide->IsShowingGuideId(), 8000);
    guide->Guide_Click();

    // setComplate records at once: the overlay stays and the next guide reuses it.
    screen->FindObj("Other")->SetActive(false);
    EXPECT_FALSE(Show(8010, "Other")) << "an inactive target is skipped";
    // The last argument records 8010 before any click. With 8000 already finished this completes
    // step 1, so the step is saved and the showing id is back at 0 while the overlay is still
    // open.
    ASSERT_TRUE(Show(8010, "Target", vec2(0), vec2(0), true));
    EXPECT_EQ(guide->IsShowingGuideId(), 0);
    EXPECT_EQ(SavedSteps(), (std::vector<int32_t>{1}));
    const auto reused = Overlay();
    ASSERT_TRUE(reused);
    // TapCircle 1: nearly clear, with the tap circle on the target's centre; "30" puts the bubble 30 right.
    EXPECT_FLOAT_EQ(reused->_holeImage->Color().a, 1.0f / 255.0f);
    EXPECT_TRUE(reused->Circle->ActiveSelf());
    EXPECT_EQ(Position(reused->Circle), UIGuideController::GetCentralPos(screen->FindObj("Target")));
    EXPECT_EQ(reused->Dialogue->GetTransform()->LocalPosition(),
              reused->Hole->GetTransform()->LocalPosition() + vec3(30, 0, 0));
    EXPECT_EQ(ShownArrows(reused), (std::vector<std::string>{"Arrow3"}));

    // Direction 0 hides the bubble; the auto-close after 2 s records the guide and calls back.
    std::vector<std::pair<bool, int>> autoClosed;
    // The opening callback may be null. Three frames of 0.5 s make 1.5 s, short of the delay of 2;
    // two more make 2.5 s and pass it.
    guide->GuideShow(screen->FindObj("Target"), 8050, nullptr, vec2(0), vec2(0), false, 2,
                     [&autoClosed](bool shown, int id) { autoClosed.emplace_back(shown, id); });
    EXPECT_EQ(Overlay(), reused);
    EXPECT_FALSE(reused->Dialogue->ActiveSelf());
    Frames(3, 0.5f);
    EXPECT_TRUE(autoClosed.empty());
    EXPECT_TRUE(Overlay());
    Frames(2, 0.5f);
    EXPECT_EQ(autoClosed, (std::vector<std::pair<bool, int>>{{false, 8050}}));
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(guide->_listGuideId, (std::vector<int>{8000, 8010, 8050}));

    guide->OnLogout();
    EXPECT_EQ(guide->_listGuideId.size(), 3u) << "the run's progress survives a logout";
}

TEST_F(GuideTest, TheCloseButtonFinishesTheGuideExcept9015) {
    ASSERT_TRUE(Show(8000));
    const auto overlay = Overlay();
    // The test starts the routine itself with a wait of 1 s: after one frame of 0.5 s the button
    // is still hidden, after three it is shown.
    RoutineManager::Registered().StartRoutine(overlay->_CoShowCloseButton(1));
    Frames(1, 0.5f);
    EXPECT_FALSE(overlay->_goClose->ActiveSelf());
    Frames(2, 0.5f);
    ASSERT_TRUE(overlay->_goClose->ActiveSelf());
    Click(overlay->GetSceneObject(), "BtnClose");
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(guide->_listGuideId, (std::vector<int>{8000}));

    // Finishing these without showing them clears the way for 9015, the last row.
    for (int id : {8010, 8050, 8060}) guide->SetGuideFinish(id);
    ASSERT_TRUE(Show(9015));
    Overlay()->_goClose->SetActive(true);
    Click(Overlay()->GetSceneObject(), "BtnClose");
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(guide->_listGuideId.size(), 4u) << "9015 stays unfinished";
    EXPECT_EQ(guide->IsShowingGuideId(), 9015) << "its close button leaves it showing";
}

TEST_F(GuideTest, TheSpeechBubbleSitsAtItsTargetPlusTheOffsetAndItsSkipButtonCloses) {
    const auto anchor = screen->FindObj("Other");
    anchor->GetTransform()->SetLocalPosition({12.5f, 200, 0});
    int skipped = 0;
    // A bubble is not a guide: the hole is hidden, no id counts as showing, and with 0 as the
    // second argument no arrow appears.
    guide->OpenAsMsgBox("&key.UI_BUTTON_Continue", 0, anchor, {0, 100}, [&skipped] { ++skipped; });
    const auto overlay = Overlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->Dialogue->GetTransform()->LocalPosition(), vec3(12.5f, 300, 0))
        << "fractions are kept";
    EXPECT_FALSE(overlay->Hole->ActiveSelf());
    EXPECT_TRUE(overlay->Dialogue->ActiveSelf());
    EXPECT_EQ(overlay->DialogueTxt->GetText(), "Continue");
    EXPECT_TRUE(ShownArrows(overlay).empty());
    EXPECT_FLOAT_EQ(overlay->_holeImage->Color().a, 100.0f / 255.0f);
    EXPECT_EQ(guide->IsShowingGuideId(), 0);

    guide->CreateFingerArrow({screen->FindObj("Target"), anchor});
    std::vector<vec3> fingers;
    const auto sprites = overlay->GuideSprite->GetTransform();
    for (int i = 0; i < sprites->ChildCount(); ++i) {
        const auto finger = sprites->GetChild(i)->GetSceneObject();
        if (finger->ActiveSelf()) fingers.push_back(finger->GetTransform()->Position());
    }
    const vec3 target = Position(screen->FindObj("Target"));
    const vec3 other = Position(anchor);
    // One finger for each object, in the order given, 245 above the object's position and with z
    // set to 0.
    EXPECT_EQ(fingers, (std::vector<vec3>{{target.x, target.y + 245, 0}, {other.x, other.y + 245, 0}}));
    guide->HideDialogue();
    EXPECT_FALSE(overlay->Dialogue->ActiveSelf());

    ASSERT_TRUE(overlay->SkipButton->ActiveSelf());
    Click(overlay->GetSceneObject(), "SkipButton");
    EXPECT_EQ(skipped, 1);
    EXPECT_FALSE(Overlay());

    ASSERT_TRUE(Show(8000));
    // Opening a bubble hides the hole, as seen above, so an active hole shows that the guide's
    // layout was left alone.
    guide->OpenAsMsgBox("&key.UI_BUTTON_OK", 1, anchor, {0, 0}, nullptr);
    EXPECT_TRUE(Overlay()->Hole->ActiveSelf()) << "nothing happens while a guide shows";
}

}  // namespace
