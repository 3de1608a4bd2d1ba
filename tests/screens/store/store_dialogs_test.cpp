/*
 * Checks three store dialogs over the shipped templates: the buy notice, which runs the caller's
 * actions, the information dialog, which reports one answer per button, and the goods message,
 * which is only opened and closed here. Each test opens a dialog, finds it again through the
 * window manager and presses its buttons by template path. Closing takes effect in two steps: the
 * window counts as closed right after the press, and its object is destroyed once a frame has
 * passed. Pictures stay on their way unless they fail at once, so the loading marks can be checked
 * without timing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../picker/PickerTestSupport.h"
#include "assets/LocaleConfigManager.h"
#include "assets/NewDecoAssetManager.h"
#include "game/GameTestSupport.h"
#include "platform/ui/EventSystem.h"
#include "screens/store/UIBoxItemInformationController.h"
#include "screens/store/UIBoxItemToBuyNoticeController.h"
#include "screens/store/UIGoodsMsgController.h"
#include "support/UIFixture.h"

namespace {

using Notice = UIBoxItemToBuyNoticeController;
using Information = UIBoxItemInformationController;
using Answer = Information::ButtonType;

// The shipped dialogs over the game layer with the shipped colour and material tables, and two catalogue
// items: a grey wooden one at 25 gems whose thumbnail is on its way, and one without a thumbnail address
// (its picture fails at once). 999 is not in the catalogue.
class StoreDialogsTest : public UIFixture {
protected:
    static constexpr int32_t kVase = 501, kNoPicture = 502, kUnknown = 999;

    StoreDialogsTest() {
        Ready();
        GameLayer::UseTables({});
        EXPECT_TRUE(LocaleConfigManager::Registered().InitLocaleConfig());
        deco.ToGlobal();
        CachedItemData::Instance().CacheGoods(
            kVase, MakeGoods({.id = kVase, .color = 1, .material = 2, .priceType = "1003", .price = 25}));
        // The address is blanked on a copy of the built item, and a new Goods then wraps that
        // copy.
        auto bare = std::make_shared<Item>(MakeGoods({.id = kNoPicture, .color = 77})->item());
        bare->set_thumbnail_full_url("");
        CachedItemData::Instance().CacheGoods(kNoPicture, std::make_shared<Goods>(bare));
    }
    // This body runs before the members are destroyed, so the windows, and the frame that finishes
    // their destruction, still have the game layer, the downloads and the asset manager to work
    // with.
    ~StoreDialogsTest() override {
        Manager().ClearAllWindows();
        Frames(1);
    }

    template <class W>
    static engine::Ref<W> OnScreen() {
        // A window the manager still returns but that is no longer open counts as absent, so
        // callers get an empty reference in both cases.
        const engine::Ref<W> window = Manager().GetOpenedWindow<W>();
        return window && window->mIsOpen ? window : engine::Ref<W>();
    }
    static std::string Localised(const std::string& key) {
        return LocaleConfigManager::Registered().GetLocalizedString(key);
    }
    // A missing object counts as not shown, so a false result alone does not prove that the
    // template has it.
    static bool Shown(const engine::Ref<engine::SceneObject>& object) {
        return object && object->ActiveSelf();
    }
    // The same check for a component, by its scene object's own flag; a hidden parent is not
    // noticed.
    template <class C>
    static bool Shown(const engine::Ref<C>& component) {
        return component && component->GetSceneObject()->ActiveSelf();
    }
    // Opens the information dialog for `goodsID` with a callback noting its answers in `answers`.
    void PopUp(int32_t goodsID, int32_t showCount) {
        // The callback writes to this fixture's list, so the dialog must not answer after the
        // fixture is gone; the destructor clears the windows first.
        Information::PopUp(goodsID, BiEventHome::GAME_POSITION_IN_DESIGN, showCount,
                           [this](Answer answer) { answers.push_back(static_cast<int>(answer)); });
    }

    // Members are built in this order and destroyed in reverse, so the game layer is there before
    // the downloads and the asset manager and goes after them.
    GameLayer game;
    PictureDownloads downloads;
    NewDecoAssetManager deco;
    std::vector<int> answers;
};

TEST_F(StoreDialogsTest, TheTemplatesHoldEveryPathTheDialogsLookUp) {
    ExpectTemplateHolds(
        Notice::kWindowName,
        {"Panel/ImageBg/CloseButton", "Panel/ImageBg/ConfirmButton", "Panel/ImageBg/ImageMoney",
         "Panel/ImageBg/ImageMoney/TxtPrice", "Panel/ImageBg/Icon", "Panel/ImageBg/Loading",
         "Panel/ImageBg/TitleText", "Panel/ImageBg/ItemDescriptionText", "Panel/ImageBg/ConfirmButton/Text"});
    ExpectTemplateHolds(Information::kWindowName,
                        {"Panel/BtnClose", "Panel/BtnSure", "Panel/Icon", "Panel/ImageMoney",
                         "Panel/ImageMoney/TxtPrice", "Panel/Color/TxtColor", "Panel/Material/TxtMaterial",
                         "Panel/Loading", "Panel/Amount", "Panel/Amount/Txtamount"});
    ExpectTemplateHolds(UIGoodsMsgController::kWindowName, {"BtnClose"});
}

TEST_F(StoreDialogsTest, TheBuyNoticeShowsTheItemAndTheCallersTextsAnEmptyKeyKeepingTheTemplates) {
    std::vector<engine::Ref<engine::SceneObject>> pointedAt;
    // The title key is empty and the other two are set, so one opening covers both cases: the
    // title keeps the template's text, and the description and the button take the caller's.
    Notice::Open(
        kVase, [&](engine::Ref<engine::SceneObject> button) { pointedAt.push_back(button); }, nullptr,
        nullptr, "", "&key.UI_ROOMDECO_TASKSUBMIT_ITEMPOPUP_Content",
        "&key.UI_ROOMDECO_TASKSUBMIT_ITEMPOPUP_Buy");
    const auto notice = OnScreen<Notice>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->uiWindowLayer, UIWindowLayer::TipsHasGuide);
    EXPECT_EQ(notice->m_WindowType, UIWindowType::PopupTip);
    EXPECT_EQ(notice->_goodsID, kVase);
    EXPECT_EQ(notice->TitleText->GetText(), Localised("&key.UI_ROOMSHOP_ITEM_POPUP_Title"));
    EXPECT_EQ(notice->ItemDescriptionText->GetText(),
              Localised("&key.UI_ROOMDECO_TASKSUBMIT_ITEMPOPUP_Content"));
    EXPECT_EQ(notice->TxtBtnSure->GetText(), Localised("&key.UI_ROOMDECO_TASKSUBMIT_ITEMPOPUP_Buy"));
    EXPECT_EQ(notice->TxtPrice->GetText(), "25");
    // The item carries its currency as the text "1003"; the icon has to be the one for the number
    // 1003.
    EXPECT_EQ(notice->ImageMoney->GetSprite(), Global::GetCurrencyRes(1003, false));
    EXPECT_TRUE(Shown(notice->Loading)) << "the thumbnail is on its way";
    EXPECT_FALSE(notice->GoodsIcon->GetSprite());

    // Every opening hands the opener the confirm button, also over a notice already on screen.
    Notice::Open(
        kVase, [&](engine::Ref<engine::SceneObject> button) { pointedAt.push_back(button); }, nullptr,
        nullptr, "", "", "");
    // The second opening gives the same confirm button as the first, so it reuses the notice on
    // screen instead of building another.
    ASSERT_EQ(pointedAt.size(), 2u);
    EXPECT_EQ(pointedAt[0], notice->ConfirmButton);
    EXPECT_EQ(pointedAt[1], notice->ConfirmButton);
}

TEST_F(StoreDialogsTest, EachBuyNoticeButtonRunsItsOwnActionBeforeTheNoticeCloses) {
    struct Case {
        const char* button;
        std::vector<std::string> ran;
    };
    // Each case expects exactly one entry, so a button that ran both actions, or the other one's,
    // would fail as well as one that ran none.
    for (const Case& c : {Case{"Panel/ImageBg/ConfirmButton", {"sure while open"}},
                          Case{"Panel/ImageBg/CloseButton", {"cancel while open"}}}) {
        SCOPED_TRACE(c.button);
        std::vector<std::string> ran;
        // Builds an action that notes whether the notice was still open when it ran. Pressing
        // confirm must give "sure while open"; closing first would give "sure after".
        const auto note = [&ran](const char* what) {
            return [&ran, what] {
                ran.push_back(std::string(what) + (OnScreen<Notice>() ? " while open" : " after"));
            };
        };
        Notice::Open(kVase, nullptr, note("sure"), note("cancel"), "", "", "");
        const auto notice = OnScreen<Notice>();
        ASSERT_TRUE(notice);
        // Keeps its own reference to the picture, because the notice is destroyed by the time its
        // release is checked.
        const auto picture = notice->_resObject;
        Click(notice->GetSceneObject(), c.button);
        EXPECT_EQ(ran, c.ran);
        EXPECT_FALSE(OnScreen<Notice>());
        Frames(1);
        EXPECT_FALSE(notice) << "closed with destroy";
        ASSERT_TRUE(picture);
        // The thumbnail never arrived, so closing has to dispose of a picture that is still
        // loading.
        EXPECT_TRUE(picture->Disposed());
    }
}

TEST_F(StoreDialogsTest, ABuyNoticeForAnUnknownItemOrAFailedPictureKeepsWorkingButtons) {
    Notice::Open(kUnknown, nullptr, nullptr, nullptr, "", "", "");
    auto notice = OnScreen<Notice>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->TxtPrice->GetText(), "0") << "the template's price";
    // With no catalogue entry there is no thumbnail to ask for, so no picture is held.
    EXPECT_FALSE(notice->_resObject);
    bool sure = false;
    // Replaced after opening, which works because the notice reads the action when the button is
    // pressed.
    notice->SureCall = [&sure] { sure = true; };
    Click(notice->GetSceneObject(), "Panel/ImageBg/ConfirmButton");
    EXPECT_TRUE(sure);
    EXPECT_FALSE(OnScreen<Notice>());
    Frames(1);

    Notice::Open(kNoPicture, nullptr, nullptr, nullptr, "", "", "");
    notice = OnScreen<Notice>();
    ASSERT_TRUE(notice);
    // A failed picture takes the loading mark away here and leaves the icon empty; the information
    // dialog keeps its mark in the same case.
    EXPECT_FALSE(Shown(notice->Loading));
    EXPECT_FALSE(notice->GoodsIcon->GetSprite());
    Click(notice->GetSceneObject(), "Panel/ImageBg/CloseButton");
    EXPECT_FALSE(OnScreen<Notice>());
}

TEST_F(StoreDialogsTest, TheInformationDialogShowsTheItemAndReportsTheView) {
    PopUp(kVase, 3);
    const auto info = OnScreen<Information>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->uiWindowLayer, UIWindowLayer::Tips);
    EXPECT_EQ(info->_goodsID, kVase);
    EXPECT_EQ(info->TxtPrice->GetText(), "25");
    EXPECT_EQ(info->ImageMoney->GetSprite(), Global::GetCurrencyRes(1003, false));
    // The item stores only numbers, colour 1 and material 2; the names come from the shipped
    // tables.
    EXPECT_EQ(info->TxtColor->GetText(), "Grey");
    EXPECT_EQ(info->TxtMaterial->GetText(), "Wood");
    EXPECT_TRUE(Shown(info->Loading));
    EXPECT_FALSE(Shown(info->Icon)) << "hidden until the thumbnail arrives";
    // One opening reports exactly one view, with the position the caller passed in.
    EXPECT_EQ(ViewDecorPositions(), (std::vector<int>{BiEventHome::GAME_POSITION_IN_DESIGN}));
    const auto& queue = MirelSDK::BIManager::Instance()->EventQueue();
    BiEventHome event;
    // Queued events are held in serialised form, so the newest one has to be parsed before its
    // fields can be read; the item id is sent as text.
    ASSERT_TRUE(event.ParseFromString(queue.back().payload()));
    EXPECT_EQ(event.game_event().data1(), "501");
    EXPECT_EQ(event.game_event().status(), "success");
}

TEST_F(StoreDialogsTest, TheAmountShowsForZeroAndUpAndHidesBelow) {
    struct Case {
        int32_t count;
        std::string text;
        bool shown;
    };
    // The cases lie on both sides of the limit: -1 hides the amount, while 0 is a real amount and
    // is shown. The dialog is not closed between rounds, so the step from -1 to 0 also checks that
    // a hidden amount comes back.
    for (const Case& c : {Case{-1, "", false}, Case{0, "0", true}, Case{4, "4", true}}) {
        SCOPED_TRACE(c.count);
        PopUp(kVase, c.count);
        const auto info = OnScreen<Information>();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->Txtamount->GetText(), c.text);
        EXPECT_EQ(Shown(info->AmountIcon), c.shown);
    }
}

TEST_F(StoreDialogsTest, TheInformationButtonsAnswerCancelAndOkThenClose) {
    for (const std::string button : {"Panel/BtnClose", "Panel/BtnSure"}) {
        PopUp(kVase, 1);
        const auto info = OnScreen<Information>();
        ASSERT_TRUE(info);
        // Taken before the press, since the dialog cannot be asked for its picture once it is
        // destroyed.
        const auto picture = info->resSprite;
        Click(info->GetSceneObject(), button);
        EXPECT_FALSE(OnScreen<Information>());
        Frames(1);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->Disposed());
    }
    // The close button is pressed first and answers 1, then the sure button answers 0. Two entries
    // in all also show that a press answers once and that closing adds no second answer.
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
}

TEST_F(StoreDialogsTest, AnInformationDialogForAnUnknownItemOrAFailedPictureKeepsItsLoadingMark) {
    // The two ids reach the same state by different ways: 999 has no item to show, while 502 has
    // one whose picture fails.
    for (const int32_t id : {kUnknown, kNoPicture}) {
        SCOPED_TRACE(id);
        PopUp(id, -1);
        const auto info = OnScreen<Information>();
        ASSERT_TRUE(info);
        EXPECT_TRUE(Shown(info->Loading));
        EXPECT_FALSE(Shown(info->Icon));
        Click(info->GetSceneObject(), "Panel/BtnSure");
        EXPECT_FALSE(OnScreen<Information>());
    }
    // Both rounds press the sure button, so a dialog without an item or picture still gives its
    // normal answer, 0.
    EXPECT_EQ(answers, (std::vector<int>{0, 0}));
    EXPECT_EQ(ViewDecorPositions().size(), 2u) << "an unknown item's view is reported too";
}

TEST_F(StoreDialogsTest, TheGoodsMessageClosesWithItsButton) {
    const auto window =
        Manager().OpenWindow(UIGoodsMsgController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips);
    // The window is opened by name, so the cast confirms that the name leads to this controller
    // type.
    ASSERT_TRUE(window.As<UIGoodsMsgController>());
    Click(window->GetSceneObject(), "BtnClose");
    EXPECT_FALSE(Manager().GetOpenedWindow<UIGoodsMsgController>());
    Frames(1);
    // The press must destroy the window and not just hide it, which the reference shows after a
    // frame.
    EXPECT_FALSE(window);
}

}  // namespace
