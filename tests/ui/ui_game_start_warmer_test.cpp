/*
 * Runs the start step of the game and checks that the loading screen ends up under the UI root,
 * complete with the parts its controller needs. The root is then taken through a scene load, and
 * the start is repeated with no template to load.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/SettingsFixture.h"
#include "ui/GameStartWarmer.h"
#include "ui/loading/UIGameLoadController.h"
#include "ui/UIRoot.h"

namespace {

class GameStartWarmerTest : public SettingsFixture {
protected:
    // Looked up through the UIRoot instance on each call instead of being kept by the fixture.
    static engine::Ref<engine::Transform> Root() { return UIRoot::Instance()->mRoot->GetTransform(); }
};

TEST_F(GameStartWarmerTest, StartPutsTheShippedLoadingScreenUnderTheUIRootWithItsController) {
    GameStartWarmer().Start();

    ASSERT_EQ(Root()->ChildCount(), 1);
    const engine::Ref<engine::SceneObject> screen = Root()->GetChild(0)->GetSceneObject();
    EXPECT_EQ(screen->Name(), "UIGameLoad(Clone)");
    EXPECT_TRUE(screen->GetComponent<UIGameLoadController>());
    EXPECT_TRUE(screen->ActiveInHierarchy());
    // The copy keeps its local layout: it covers its parent.
    const auto rect = engine::RectTransform::Of(screen);
    // Anchors at (0,0) and (1,1) tie the screen to all four corners of its parent.
    EXPECT_EQ(rect->AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), glm::vec2(1, 1));
    // What the loading screen drives.
    ASSERT_TRUE(screen->GetTransform()->Find("StepValue"));
    EXPECT_TRUE(screen->GetTransform()->Find("StepValue")->GetSceneObject()->GetComponent<engine::Text>());
    ASSERT_TRUE(screen->GetTransform()->Find("LoadingObj/Slider"));
    EXPECT_TRUE(
        screen->GetTransform()->Find("LoadingObj/Slider")->GetSceneObject()->GetComponent<engine::Slider>());
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

// The UI root and its canvas object are kept when a scene loads.
TEST_F(GameStartWarmerTest, TheUIRootSurvivesSceneLoads) {
    engine::SceneManager::RegisterScene("Empty", [] {});
    GameStartWarmer().Start();
    const engine::Ref<engine::SceneObject> root = UIRoot::Instance()->mRoot;

    engine::SceneManager::LoadScene("Empty");
    // The frames let the scene change take place before the root is examined.
    Frames(2);

    // The reference was taken before the load, so this shows that the same object survived, not
    // that a new root was built.
    ASSERT_TRUE(root);
    EXPECT_EQ(UIRoot::Instance()->mRoot, root);
    EXPECT_EQ(root->GetTransform()->ChildCount(), 1);
}

TEST_F(GameStartWarmerTest, WithoutTheTemplateTheGameGoesOnWithoutALoadingScreen) {
    // Points the built-in lookup at a folder without the loading screen's template. Start must
    // then neither throw nor leave a half-built child under the root.
    UseBuiltinFolder(DataFolder());

    EXPECT_NO_THROW(GameStartWarmer().Start());

    EXPECT_EQ(Root()->ChildCount(), 0);
}

}  // namespace
