#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/LocaleConfigManager.h"
#include "assets/resources_fixture.h"
#include "framework/GlobalData.h"
#include "framework/RoutineManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/assets/Template.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "ui/BackEventManager.h"
#include "ui/common/Global.h"
#include "ui/lobby/UILobbyBottomController.h"
#include "ui/lobby/UILobbyTopController.h"
#include "ui/UIRoot.h"
#include "ui/UISubSystem.h"
#include "ui/loading/UILoginController.h"
#include "ui/window/UIManager.h"

// The shipped window templates (content/UI) and sounds (content/Sound) packed into bundles with whatever
// a test writes beside them, the shipped path map ("pathfileother.json" of the app package) in
// GlobalData::g_pathFile, the built-in texts, a routine host and a back-key manager. Write extra content, then call Ready() before
// the first window opens. The process exit is intercepted: Exits() lists the statuses asked for.
class UIFixture : public ResourcesFixture {
protected:
    // The screen points `step` pixels apart that lie inside `rect`, the top rows first.
    static std::vector<glm::vec2> ScreenPointsIn(const engine::RectTransform& rect, int step) {
        std::vector<glm::vec2> points;
        for (int y = engine::Screen::height() - 1; y >= 0; y -= step) {
            for (int x = 0; x < engine::Screen::width(); x += step) {
                const glm::vec2 point(x, y);
                if (engine::RectTransformUtility::RectangleContainsScreenPoint(rect, point)) points.push_back(point);
            }
        }
        return points;
    }

    // Builds the shipped window template `window` and expects every child path in `paths` under it.
    static void ExpectTemplateHolds(const std::string& window, const std::vector<std::string>& paths) {
        const auto source = Global::LoadRes<engine::Template>(window);
        ASSERT_TRUE(source) << window;
        const auto copy = source->Instantiate();
        for (const std::string& path : paths) EXPECT_TRUE(copy->GetTransform()->Find(path)) << window << "/" << path;
        engine::DestroyImmediate(copy);
    }

    UIFixture() {
        std::filesystem::create_directories(Content());
        std::filesystem::copy(SourceDir() / "content/UI", Content() / "UI", std::filesystem::copy_options::recursive);
        std::filesystem::copy(SourceDir() / "content/Sound", Content() / "Sound");
        std::filesystem::create_directories(Builtin() / "Export/Configs");
        std::filesystem::copy_file(SourceDir() / "content/builtin/Export/Configs/localeen.json",
                                   Builtin() / "Export/Configs/localeen.json");
        engine::Application::SetExitHandler([exits = exits_](int status) { exits->push_back(status); });
    }
    ~UIFixture() override {
        back_.Release();
        routines_.Release();
        engine::Application::SetExitHandler(nullptr);
        GlobalData::g_pathFile.DicPathFileOther.clear();
    }

    // Packs the content, reads the path map and starts the services windows use.
    void Ready() {
        Pack();
        ASSERT_TRUE(GlobalData::g_pathFile.LoadPathFileOther(
            (SourceDir() / "content/streaming" / PathFile::PathFileOtherName).string()));
        Resources();
        routines_.ToGlobal();
        routines_.Init();
        locale_.ToGlobal();
        locale_.initBackUpConfig();
        back_.ToGlobal();
        back_.Init();
    }

    static UIManager& Manager() { return *UIManager::Instance(); }
    // Opens the lobby's top bar and its bottom bar showing `child`; gives the bottom bar.
    static engine::Ref<UILobbyBottomController> OpenLobbyBars(UILobbyBottomController::LOBBYBOTTOMCHILD child) {
        Manager().OpenWindow(UILobbyTopController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::MainTopBar);
        return Manager()
            .OpenWindow(UILobbyBottomController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::MainBottomBar,
                        UIWindowArgs::Of(child))
            .As<UILobbyBottomController>();
    }
    static engine::Ref<engine::Transform> RootTransform() { return UIRoot::Instance()->mRoot->GetTransform(); }
    BackEventManager& Back() { return back_; }
    const std::vector<int>& Exits() const { return *exits_; }

    // The names of the windows under the UI root in child order.
    static std::vector<std::string> ChildOrder() {
        std::vector<std::string> names;
        const engine::Ref<engine::Transform> root = RootTransform();
        for (int index = 0; index < root->ChildCount(); ++index) names.push_back(root->GetChild(index)->Name());
        return names;
    }
    static std::string TextAt(const engine::Ref<engine::SceneObject>& window, const std::string& path) {
        return window->GetTransform()->Find(path)->GetSceneObject()->GetComponent<engine::Text>()->GetText();
    }
    static void Click(const engine::Ref<engine::SceneObject>& window, const std::string& path) {
        ASSERT_TRUE(engine::EventSystem::Click(window->GetTransform()->Find(path)->GetSceneObject()));
    }
    // The screen point at the middle of the object's rectangle.
    static glm::vec2 ScreenPointOf(const engine::Ref<engine::SceneObject>& object) {
        const auto corners = engine::RectTransform::Of(object)->GetWorldCorners();
        const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;
        const engine::Ref<engine::Canvas> root = engine::Canvas::NearestCanvas(*object->GetTransform())->RootCanvas();
        const glm::vec2 pivot = engine::RectTransform::Of(root->GetSceneObject())->Pivot();
        const glm::vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
        return glm::vec2(root->GetTransform()->InverseTransformPoint(middle)) + screen * pivot;
    }
    // A logout as the game runs it (every window cleared, the login window opened), `frames` frames,
    // then a tap at the middle of the login window's Play button through the hit test. Succeeds when the
    // hit test gives the button and the tap is delivered.
    ::testing::AssertionResult LogOutAndTapPlay(int frames = 3) {
        UISubSystem().OnLogout();
        Frames(frames);
        const auto login = Manager().GetUIWindow<UILoginController>(UISubSystem::kLoginWindow);
        if (!login) return ::testing::AssertionFailure() << "no login window";
        const auto play = login->GetTransform()->Find("BtnPlaygame");
        const glm::vec2 point = ScreenPointOf(play->GetSceneObject());
        if (!engine::EventSystem::InputEnabled()) return ::testing::AssertionFailure() << "input is off";
        const auto hits = engine::EventSystem::RaycastAll(point);
        if (hits.empty() || !hits.front().object->GetTransform()->IsChildOf(*play))
            return ::testing::AssertionFailure() << "the tap does not hit the Play button";
        if (!engine::EventSystem::Click(point)) return ::testing::AssertionFailure() << "the tap delivered no click";
        return ::testing::AssertionSuccess();
    }

private:
    std::shared_ptr<std::vector<int>> exits_ = std::make_shared<std::vector<int>>();
    RoutineManager routines_;
    LocaleConfigManager locale_;
    BackEventManager back_;
};
