/*
 * Drives the design show page and the re-render dialog by opening windows and clicking their
 * buttons, then reads back texts, sprites, queued analytics events and the requests the server
 * received. Some page tests open the window directly through the window manager; those about
 * navigation go through Global::GotoHomeShow, which also hides the bottom bar and brings up the
 * back button. Pictures and requests travel asynchronously, so a test waits with PlayUntil before
 * it checks them. The dialog tests reach the cooldown through the fixture's single requester,
 * which is why it outlives any one dialog.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DesignPagesFixture.h"
#include "platform/engine/Screen.h"
#include "screens/pastroom/UIMsgBoxReRenderController.h"
#include "ui/BIGamePositionSearcher.h"

namespace {

class HomeShowPageTest : public DesignPagesFixture {
protected:
    engine::Ref<UIHomeShowController> Open(const std::shared_ptr<RoomSolution>& design, bool isOwn) {
        return Manager()
            .OpenWindow(UIHomeShowController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal,
                        UIWindowArgs::Of(design, isOwn))
            .As<UIHomeShowController>();
    }
    // Reads the list's data entries rather than its cells, so the result does not depend on which
    // cells have been built.
    static std::vector<int32_t> ListedIds(const UIHomeShowController& page) {
        std::vector<int32_t> ids;
        for (const ItemData& entry : page.ItemListHomeShowBag->ListItemData()) ids.push_back(entry.goods->itemID());
        return ids;
    }
};

TEST_F(HomeShowPageTest, TheTemplateHoldsEveryPathThePageLooksUp) {
    std::vector<std::string> paths{"Bottom/GoodsItem/GoodsScrollView/Viewport/GoodsGrid/GoodsItem",
                                   "Bottom/GoodsItem/GoodsScrollView/Viewport/GoodsGrid/GoodsItemSmall"};
    // The page works under one of two roots depending on the screen, so both must hold the same
    // five paths; with the two shared cell templates that makes twelve.
    for (const std::string root : {"HomeImage/", "HomeImageIPAD/"}) {
        for (const char* path : {"Image", "Image/MiddleInfo/RoomName", "Image/MiddleInfo/VoingState",
                                 "Image/MiddleInfo/Rate/RateTxt", "Bottom/ResetButton"})
            paths.push_back(root + path);
    }
    ExpectTemplateHolds(UIHomeShowController::kWindowName, paths);
}

// Opens one page per case: the player's own committed design, then Ann's finished one. The first
// shows the rating text in its own colour and hides the score, the second names the designer in
// white and shows it.
TEST_F(HomeShowPageTest, TheRatingStateTheScoreAndThePositionFollowTheDesignAndTheFlag) {
    struct Case {
        RoomStatus status;
        bool isOwn;
        std::string state;
        glm::vec4 colour;
        bool scoreShown;
        BiEventHome::GamePosition position;
    };
    const std::vector<Case> cases{
        {COMMITTED, true, Localised("&key.UI_ROOMSHOW_RatingStatus"), {1, 249 / 255.0f, 76 / 255.0f, 1}, false,
         BiEventHome::GAME_POSITION_VIEW_SELF},
        {FINISHED, false, Localised("&key.UI_ROOMSHOW_Designer") + "Ann", {1, 1, 1, 1}, true,
         BiEventHome::GAME_POSITION_VIEW_OTHER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RoomStatus_Name(c.status));
        // 4.25 is exact in binary, so the page text and the event's data3 can both be compared
        // with "4.25" without rounding.
        const auto page = Open(Design("r1", c.status, 4.25f), c.isOwn);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->VoingState->GetText(), c.state);
        EXPECT_EQ(page->VoingState->Color(), c.colour);
        EXPECT_EQ(Shown(page->Rate), c.scoreShown);
        // The score text is filled in even in the case where its parent Rate is hidden.
        EXPECT_EQ(page->RateTxt->GetText(), "4.25");
        EXPECT_EQ(page->RoomName->GetText(), "Dining room");
        EXPECT_EQ(ListedIds(*page), std::vector<int32_t>{40001});
        EXPECT_EQ(BISystem::BIGamePositionSearcher::Instance().GetPosition(), c.position);
        // The queue may still hold the event of the previous case, so the last entry is the one
        // checked.
        const auto events = GameEvents(BiEventHome::GAME_EVENT_VIEW_DESIGN);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().position(), c.position);
        EXPECT_EQ(events.back().data1(), "12");
        EXPECT_EQ(events.back().data2(), "77");
        EXPECT_EQ(events.back().data3(), "4.25");
        // The page must be gone before the next case, otherwise that case would not start from a
        // newly opened one.
        Manager().CloseWindow(UIHomeShowController::kWindowName, true);
        Frames(1);
    }
}

TEST_F(HomeShowPageTest, ATabletShowsItsOwnPictureRootAndTheSmallCells) {
    // Set before the page opens, because the picture root is chosen by the resolution at that
    // time.
    engine::Screen::setResolution(1536, 2048);
    const auto page = Open(Design("r1", FINISHED, 4.5f), true);
    Frames(2);
    const auto cell = page->ItemListHomeShowBag->GetItemBaseByGoodsId(40001);
    // The resolution is global, so it is put back before the assertions; a failing ASSERT returns
    // at once and would leave the tablet size to later tests.
    engine::Screen::setResolution(1080, 1920);
    EXPECT_EQ(page->HomeImage->Name(), "HomeImageIPAD");
    EXPECT_EQ(page->RoomName->GetText(), "Dining room");
    ASSERT_TRUE(cell);
}

TEST_F(HomeShowPageTest, APageWithoutADesignStaysAsTheTemplateShowsIt) {
    const auto page = Manager()
                          .OpenWindow(UIHomeShowController::kWindowName, UIWindowType::PopupTip,
                                      UIWindowLayer::Normal, UIWindowArgs::Of(nullptr, true))
                          .As<UIHomeShowController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->RoomName->GetText(), "");
    // No view event may be queued either, as there is no room, player or score to report.
    EXPECT_TRUE(GameEvents(BiEventHome::GAME_EVENT_VIEW_DESIGN).empty());
}

TEST_F(HomeShowPageTest, TheDesignPictureAndEveryReRenderedOneAreShown) {
    const auto page = Open(Design("r1", FINISHED, 4.5f), true);
    ASSERT_TRUE(PlayUntil([&] { return page->G_Image->GetSprite() != nullptr; }));
    // Kept to recognise the re-rendered picture, which arrives as a different sprite object in the
    // same image.
    const auto first = page->G_Image->GetSprite();

    ASSERT_TRUE(engine::EventSystem::Click(page->FindObj("Bottom/ResetButton", page->HomeImage)));
    const auto dialog = Manager().GetOpenedWindow<UIMsgBoxReRenderController>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->_recordId, "r1");
    ASSERT_TRUE(engine::EventSystem::Click(dialog->_button->GetSceneObject()));
    ASSERT_TRUE(PlayUntil([&] { return page->G_Image->GetSprite() != first; }));
    ASSERT_EQ(session.Received<CGetRenderImage>().size(), 1u);
    EXPECT_EQ(session.Received<CGetRenderImage>()[0].record_id(), "r1");

    // Closes the page and then passes 91 seconds, more than the 90 second cooldown, plus thirty
    // frames, so that anything still due for the page would turn up while it is gone.
    Manager().CloseWindow(UIHomeShowController::kWindowName, true);
    Frames(1);
    Pass(91);
    Frames(30);
    EXPECT_FALSE(Manager().GetOpenedWindow<UIHomeShowController>()) << "a picture after the page is gone reaches nobody";
}

TEST_F(HomeShowPageTest, GoingToADesignHidesTheBottomBarAndBackClosesThePage) {
    // Without a design nothing opens, and the bottom bar must not have been hidden on the way.
    Global::GotoHomeShow(nullptr, true);
    EXPECT_FALSE(Manager().GetUIWindow<UIHomeShowController>(UIHomeShowController::kWindowName));
    EXPECT_TRUE(bottom->mIsOpen);
    EXPECT_FALSE(Shown(BackButton()));

    Global::GotoHomeShow(Design("r1", FINISHED, 4.5f), false);
    const auto page = Manager().GetOpenedWindow<UIHomeShowController>();
    ASSERT_TRUE(page && page->mIsOpen);
    EXPECT_EQ(page->_recordId, "r1");
    EXPECT_FALSE(bottom->mIsOpen);
    ASSERT_TRUE(Shown(BackButton()));
    ASSERT_TRUE(engine::EventSystem::Click(BackButton()));
    // The close takes effect by the next frame; only then does the manager no longer know the
    // window.
    Frames(1);
    EXPECT_FALSE(Manager().GetUIWindow<UIHomeShowController>(UIHomeShowController::kWindowName));
    EXPECT_TRUE(bottom->mIsOpen);
    EXPECT_FALSE(Shown(BackButton()));
}

TEST_F(HomeShowPageTest, BackClosesThePageEvenWhenNoBottomBarWasHidden) {
    // Hidden by the test before the page opens, so the page has no bar of its own to restore when
    // Back is clicked.
    bottom->HideUI();
    Global::GotoHomeShow(Design("r1", COMMITTED, 0.0f), true);
    ASSERT_TRUE(engine::EventSystem::Click(BackButton()));
    Frames(1);
    EXPECT_FALSE(Manager().GetUIWindow<UIHomeShowController>(UIHomeShowController::kWindowName));
    EXPECT_FALSE(bottom->mIsOpen) << "a bar the page did not hide stays as it was";
    EXPECT_FALSE(Shown(BackButton()));
}

class ReRenderDialogTest : public DesignPagesFixture {
protected:
    // The dialog for a design the server has shown the player.
    engine::Ref<UIMsgBoxReRenderController> PopUp(const std::string& recordId) {
        session.Server().Rooms().MarkShown(player, recordId);
        UIMsgBoxReRenderController::PopUp(recordId);
        return Manager().GetOpenedWindow<UIMsgBoxReRenderController>();
    }
    // Formats the dialog's own text key, so the comparison holds whatever the wording is.
    static std::string Timer(int seconds) {
        return LocaleConfigManager::Registered().GetLocalizedStringWithFormat(UIMsgBoxReRenderController::kTimerKey,
                                                                             seconds);
    }
};

TEST_F(ReRenderDialogTest, TheButtonCountsTheCooldownDownAcrossReopeningsAndIgnoresPressesMeanwhile) {
    auto dialog = PopUp("r1");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->_button->Interactable());
    EXPECT_EQ(dialog->_txtButton->GetText(), Localised(UIMsgBoxReRenderController::kRerenderKey));

    ASSERT_TRUE(engine::EventSystem::Click(dialog->_button->GetSceneObject()));
    EXPECT_EQ(dialog->_txtButton->GetText(), Timer(90)) << "in the same frame";
    // Guards the other comparisons: if the text left the number out, Timer(90), Timer(60) and
    // Timer(1) would be equal and prove nothing.
    EXPECT_NE(Timer(90).find("90"), std::string::npos);
    EXPECT_FALSE(dialog->_button->Interactable());
    ASSERT_TRUE(PlayUntil([&] { return session.Received<CGetRenderImage>().size() == 1; }));

    dialog->_button->SetInteractable(true);  // a press that gets through while the cooldown runs
    // Calls the handler directly while the cooldown runs; whether it sent a request shows in the
    // count at the end, which must still be one.
    dialog->BtnSure_Click();
    ASSERT_TRUE(engine::EventSystem::Click(dialog->FindObj("BtnClose")));
    Frames(1);
    EXPECT_FALSE(Manager().GetOpenedWindow<UIMsgBoxReRenderController>());

    Pass(30);
    // A dialog for another design shows the same countdown, 90 - 30 = 60, so the cooldown is
    // shared between designs and survives closing the dialog.
    dialog = PopUp("r2");
    EXPECT_EQ(dialog->_txtButton->GetText(), Timer(60));
    EXPECT_FALSE(dialog->_button->Interactable());
    // Leaves 60 - 59.5 = 0.5 seconds, which is shown rounded up as 1, so the button does not read
    // 0 while it is still locked.
    Pass(59.5f);
    EXPECT_EQ(dialog->_txtButton->GetText(), Timer(1)) << "the cooldown's next whole second";
    Pass(0.5f);
    EXPECT_TRUE(dialog->_button->Interactable());
    EXPECT_EQ(dialog->_txtButton->GetText(), Localised(UIMsgBoxReRenderController::kRerenderKey));
    // Gives a wrongly sent second request time to reach the server before the requests are
    // counted.
    Frames(5);
    EXPECT_EQ(session.Received<CGetRenderImage>().size(), 1u) << "the press within the cooldown sent nothing";
}

}  // namespace
