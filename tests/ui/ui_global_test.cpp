/*
 * Checks the shared helpers of the UI: resource lookup, screen shape, currency pictures, sounds,
 * server time, the input lock and promotion pack windows. The fixture writes a small content
 * folder, with test windows, one sprite and copies of two shipped tables, and then adjusts the
 * global path map on top of it. Several helpers depend on that map or on global hooks, so what a
 * test finds depends on which entries it sets first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "support/TestPromotionPack.h"
#include "assets/tables/TableManager.h"
#include "platform/assets/Template.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Image.h"
#include "framework/AudioSubSystem.h"
#include "platform/engine/AudioClip.h"
#include "ui/common/Global.h"
#include "ui/common/WindowGameUI.h"
#include "ui/common/UIInterface.h"
#include "ui/common/UIUtils.h"
#include "UITestWindows.h"

namespace {

class GlobalTest : public UIWindowsFixture {
protected:
    GlobalTest() {
        // The extra text starts with a comma because it continues a list of children inside the
        // window's file.
        AddWindow("UITestA", R"(,{"name":"Btn","components":[{"type":"Image"},{"type":"Button"}]},
                               {"name":"Pad","components":[{"type":"Image"}]},
                               {"name":"Phone","components":[{"type":"Image"}]})");
        AddWindow("UITestB");
        AddWindow("UIPromotionPackLevelPanel");
        AddWindow("UIPromotionPackTimePanel");
        CopyFixture("ui/common/btn.png", "UI/Icons/btn.png");
        Write("UI/Icons/ui_common_icon_cash_big.json",
              R"({"kind":"sprite","texture":"btn","rect":{"x":0,"y":0,"width":8,"height":4}})");
        std::filesystem::create_directories(Content() / "configs");
        // The currency and sound tables are the shipped ones, so the ids used in these tests are
        // rows of the real data.
        std::filesystem::copy_file(SourceDir() / "content/configs/currency.json", Content() / "configs/currency.json");
        std::filesystem::copy_file(SourceDir() / "content/configs/sound.json", Content() / "configs/sound.json");
        CopyFixture("sound/click.json", "Sounds/Sound_Place.json");
        ReadyWindows();
        // The big cash picture is mapped and the small one is taken out, so that one currency has
        // both a lookup that works and one that fails.
        GlobalData::g_pathFile.DicPathFileOther["ui_common_icon_cash_big"] = "UI/Icons/ui_common_icon_cash_big";
        GlobalData::g_pathFile.DicPathFileOther.erase("ui_common_icon_cash");
        // The tables are read from the folder filled above, so the copies have to be in place
        // first.
        MirelSDK::TableManager::Instance()->InitLocation("configs");
    }
    ~GlobalTest() override { Global::Hooks().currentPromotionPack = nullptr; }
};

TEST_F(GlobalTest, LoadResPrefersTheMappedPathAndChecksTheKind) {
    // The path itself also names an existing window. Mapping it to another one shows by the root
    // name which of the two was used.
    GlobalData::g_pathFile.DicPathFileOther["UI/Test/UITestA"] = "UI/Test/UITestB";
    const auto mapped = Global::LoadRes<engine::Template>("UI/Test/UITestA");
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->RootName(), "UITestB");

    EXPECT_FALSE(Global::LoadRes<engine::Sprite>("UITestB"));  // a template, not a picture
    EXPECT_FALSE(Global::LoadRes<engine::Template>(""));
    GlobalData::g_pathFile.DicPathFileOther["UIMapped"] = "UI/Nowhere/UIMapped";
    EXPECT_FALSE(Global::LoadRes<engine::Template>("UIMapped"));
    // Must come before the unmapped load below: a mapped path that leads nowhere fails without
    // this message, while an unmapped one writes it to the same log.
    EXPECT_FALSE(CapturedLog().Contains("异常：加载"));
    EXPECT_FALSE(Global::LoadRes<engine::Template>("UI/Nowhere/Unmapped"));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Info, "异常：加载UI/Nowhere/Unmapped失败 "));
}

TEST_F(GlobalTest, ScreenShapeAndCurrencies) {
    struct Case {
        int width, height;
        bool pad;
    };
    // Height over width is 1.33, 1.78 and 1.6 here, so the limit between pad and phone lies
    // somewhere from 1.6 to 1.78.
    for (const Case& c : {Case{1536, 2048, true}, Case{1080, 1920, false}, Case{1200, 1920, true}}) {
        engine::Screen::setResolution(c.width, c.height);
        EXPECT_EQ(Global::IsPadScreen(), c.pad) << c.width << "x" << c.height;
    }
    const auto window = Open("UITestA", UIWindowLayer::Tips);
    // The screen still has the last size of the loop, 1200x1920, which counts as a pad. The pad
    // variant is returned and the phone one is hidden.
    const auto variant = Global::GetParObjByPlatform(window->GetSceneObject(), "Pad", "Phone");
    EXPECT_EQ(variant->Name(), "Pad");
    EXPECT_FALSE(window->FindObj("Phone")->ActiveSelf());

    // Id 0 is answered with the cash picture and leaves a note in the log, instead of failing.
    const auto cash = Global::GetCurrencyRes(0, true);
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->Name(), "ui_common_icon_cash_big");
    EXPECT_TRUE(CapturedLog().Contains("priceTypeId为0"));
    EXPECT_FALSE(Global::GetCurrencyRes(1002, false));  // its small picture is not mapped here
    EXPECT_FALSE(Global::GetCurrencyRes(4242, true));

    const auto image = window->FindObj("Btn")->GetComponent<engine::Image>();
    UIUtils::SetImage(window->FindObj("Btn"), "ui_common_icon_cash_big");
    ASSERT_TRUE(image->GetSprite());
    EXPECT_NE(image->GetSprite(), cash);  // a copy
    // A name that cannot be loaded leaves the picture set before it in place.
    UIUtils::SetImage(image, "missing");
    EXPECT_EQ(image->GetSprite()->Name(), "ui_common_icon_cash_big");

    EXPECT_TRUE(Global::IsCurrency(1001) && Global::IsCurrency(1003));
    EXPECT_FALSE(Global::IsCurrency(1004));
    EXPECT_EQ(Global::GetSignResName("prize"), "ui_public_pic_prize_bg");
    EXPECT_EQ(Global::GetSignResName("other"), "");
}

TEST_F(GlobalTest, SoundsLoadByTheirRowsNameOnceTheWindowFrameworkIsInstalled) {
    GlobalData::g_pathFile.DicPathFileOther["Sound_Place"] = "Sounds/Sound_Place";
    AudioSubSystem audio;
    // The sound's row and its mapped file both exist already. What is lacking is the loader that
    // Install provides.
    EXPECT_FALSE(audio.LoadAudio(100102));
    WindowGameUI::Install();
    const auto clip = audio.LoadAudio(100102);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->Length(), 0.25f);
    EXPECT_FALSE(audio.LoadAudio(4242));
    // Install changes global state, so it is undone before the next test.
    WindowGameUI::Uninstall();
}

TEST_F(GlobalTest, ServerTimeWindowIncludesBothBounds) {
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(FixedNow().time_since_epoch()).count();
    // A window of zero length at the fixed current time passes only if both bounds are included.
    // The two windows below miss it by one millisecond on either side.
    EXPECT_TRUE(Global::IsInThisTime(now, now));
    EXPECT_FALSE(Global::IsInThisTime(now + 1, now + 10));
    EXPECT_FALSE(Global::IsInThisTime(now - 10, now - 1));
}

TEST_F(GlobalTest, TheInputLockBlocksClicks) {
    const auto window = Open("UITestA", UIWindowLayer::Tips);
    int clicks = 0;
    window->BindEvent("Btn", [&](auto) { ++clicks; });
    Global::ForbidUIEvent(true);
    // While locked, the click reports false and the handler is not called. The final count of 1
    // comes from the second click.
    EXPECT_FALSE(engine::EventSystem::Click(window->FindObj("Btn")));
    Global::ForbidUIEvent(false);
    EXPECT_TRUE(engine::EventSystem::Click(window->FindObj("Btn")));
    EXPECT_EQ(clicks, 1);
}

TEST_F(GlobalTest, PromotionPacksOpenWithTheCurrentPack) {
    EXPECT_FALSE(UIInterface::Instance().ShowPromotionPack(PromotionPack::PackType::Conditional));  // no hook
    const std::shared_ptr<PromotionPack> pack = std::make_shared<TestPromotionPack>();
    // The hook hands out the same pack for any type asked for, so which panel opens depends on the
    // type alone.
    Global::Hooks().currentPromotionPack = [pack](PromotionPack::PackType) { return pack; };

    const auto level = UIInterface::Instance().ShowPromotionPack(PromotionPack::PackType::Conditional).As<RecordingPopup>();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->WindowName(), "UIPromotionPackLevelPanel");
    ASSERT_TRUE(level->lastArgs.Get<std::shared_ptr<PromotionPack>>(0));
    // Get returns a pointer to the stored argument, hence the dereference. Comparing shared
    // pointers checks that the window received this very pack.
    EXPECT_EQ(*level->lastArgs.Get<std::shared_ptr<PromotionPack>>(0), pack);

    // After a close with false the next pack is still refused. It opens once the level panel has
    // been closed with true.
    Manager().CloseWindow("UIPromotionPackLevelPanel", false);
    EXPECT_FALSE(UIInterface::Instance().ShowPromotionPack(PromotionPack::PackType::Activity));
    Manager().CloseWindow("UIPromotionPackLevelPanel", true);
    const auto time = UIInterface::Instance().ShowPromotionPack(PromotionPack::PackType::Activity);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->uiWindowLayer, UIWindowLayer::Tips);
    // The value 2 is forced into the enum by a cast, and the request returns no window for it.
    EXPECT_FALSE(UIInterface::Instance().ShowPromotionPack(static_cast<PromotionPack::PackType>(2)));
}

}  // namespace
