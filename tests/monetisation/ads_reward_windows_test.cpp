/*
 * Opens the advert offer window and the result window from their templates and checks their texts,
 * buttons and the delayed count. The static Open calls fill a window through its controller, and
 * the tests then read the scene objects back by child path. The game layer supplies the owned item
 * counts, while the registered policy stays closed, so that pressing the video button can never
 * play one or pay out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "monetisation/ads/AdsSubsystem.h"
#include "monetisation/ads/UIPublicGetRewardByAdsController.h"
#include "monetisation/ads/UIPublicGetRewardByAdsPlusTimeController.h"
#include "platform/assets/Template.h"
#include "support/UIFixture.h"
#include "ui/common/Global.h"

namespace {

using P = GamePosition;

// The shipped offer and result windows over the game layer, with a policy whose lobby bar is not open.
class RewardWindowsTest : public UIFixture {
protected:
    RewardWindowsTest() {
        Ready();
        game = std::make_unique<GameLayer>();
        policy.ToGlobal();
    }

    // Answers an empty reference both for a window that was never created and for one that exists
    // but is closed, so a test can assert on the result directly.
    static engine::Ref<engine::SceneObject> Window(const std::string& name) {
        const auto window = Manager().GetUIWindow<UIWindow>(name);
        return window && window->mIsOpen ? window->GetSceneObject() : engine::Ref<engine::SceneObject>();
    }

    std::unique_ptr<GameLayer> game;
    AdsSubsystem policy;
};

// The controllers find their children by path, so renaming one in a template breaks them at run
// time. Opening both windows afterwards has to leave no error in the log.
TEST_F(RewardWindowsTest, TheTemplatesCarryEveryChildTheControllersLookUp) {
    struct Case {
        std::string window;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"UIPublicGetRewardByAds",
         {"TxtTitle", "DescriptionText1", "DescriptionText2", "GetButton", "GetButton/Text", "TargetPropImage",
          "BtnClose"}},
        {"UIPublicGetRewardByAdsPlusTime",
         {"TxtTitle", "DescriptionText", "AmontBg", "AmontBg/TxtAmont", "BtnSure", "BtnClose", "AdsBg",
          "TargetPropImage"}},
    };
    for (const Case& c : cases) {
        ExpectTemplateHolds(c.window, c.paths);
    }
    UIPublicGetRewardByAdsController::Open(P::OnInHomeItemShort, 100, "T", "C", "", "B", nullptr);
    UIPublicGetRewardByAdsPlusTimeController::Open(100, true, true, "T", "C");
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

TEST_F(RewardWindowsTest, TheOfferShowsItsTextsAsGivenAndItsButtonsOnlyCloseWhenNoVideoCanPlay) {
    int rewarded = 0;
    UIPublicGetRewardByAdsController::Open(P::AfterPurchaseAds, 100, "&key.Title", "content", "", "watch 2",
                                           [&] { ++rewarded; });
    auto window = Window("UIPublicGetRewardByAds");
    ASSERT_TRUE(window);
    EXPECT_EQ(TextAt(window, "TxtTitle"), "&key.Title") << "put in unchanged";
    EXPECT_EQ(TextAt(window, "DescriptionText1"), "content");
    EXPECT_EQ(TextAt(window, "DescriptionText2"), "");
    EXPECT_EQ(TextAt(window, "GetButton/Text"), "watch 2");
    EXPECT_EQ(window->GetComponent<UIPublicGetRewardByAdsController>()->WindowName(), "UIPublicGetRewardByAds");

    Click(window, "BtnClose");
    Frames(2);
    // The reference turns false once its object is destroyed; the two frames give the destruction
    // time to happen.
    EXPECT_FALSE(window) << "destroyed";

    UIPublicGetRewardByAdsController::Open(P::AfterPurchaseAds, 100, "t", "c", "", "b", [&] { ++rewarded; });
    window = Window("UIPublicGetRewardByAds");
    ASSERT_TRUE(window);
    Click(window, "GetButton");
    Frames(2);
    EXPECT_FALSE(window) << "closed first, whatever the policy answers";
    EXPECT_EQ(rewarded, 0);
    // The default of -1 tells a counter that was never written from one that was stored as 0.
    EXPECT_EQ(engine::Prefs::GetInt("ads_counter_AfterPurchaseAds", -1), -1);
}

TEST_F(RewardWindowsTest, TheResultCountsUpToTheOwnedCountAfterThreeQuartersOfASecond) {
    // The bag holds 3, so the window first shows 3 - 1 = 2, as if the new copy had not been added
    // yet, and then steps up to 3.
    game->User().OnBagReceived(WireBag{.items = {{"100", 3}}}.Shared());
    UIPublicGetRewardByAdsPlusTimeController::Open(100, false, true, "&key.UI_BUTTON_OK", "ready text");
    const auto window = Window("UIPublicGetRewardByAdsPlusTime");
    ASSERT_TRUE(window);
    EXPECT_EQ(TextAt(window, "TxtTitle"), LocaleConfigManager::Instance->GetLocalizedString("&key.UI_BUTTON_OK"));
    EXPECT_NE(TextAt(window, "TxtTitle"), "&key.UI_BUTTON_OK") << "a key is localised";
    EXPECT_EQ(TextAt(window, "DescriptionText"), "ready text");
    EXPECT_FALSE(window->GetTransform()->Find("AmontBg")->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(window->GetTransform()->Find("AdsBg")->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(TextAt(window, "AmontBg/TxtAmont"), "2") << "set although hidden";
    // Seven frames make 0.7 s, just short of the 0.75 s delay; two more make 0.9 s, and the count
    // has changed.
    Frames(7, 0.1f);
    EXPECT_EQ(TextAt(window, "AmontBg/TxtAmont"), "2");
    Frames(2, 0.1f);
    EXPECT_EQ(TextAt(window, "AmontBg/TxtAmont"), "3");

    for (const char* button : {"BtnSure", "BtnClose"}) {
        // This window is only hidden when it closes, so Open brings back the same object and the
        // reference taken above stays valid for both buttons.
        UIPublicGetRewardByAdsPlusTimeController::Open(100, true, false, "t", "c");
        Click(window, button);
        Frames(2);
        ASSERT_TRUE(window) << button << " hides without destroying";
        EXPECT_FALSE(window->ActiveSelf()) << button;
    }
}

}  // namespace
