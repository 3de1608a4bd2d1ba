/*
 * Opens windows on different layers and checks which analytics position the searcher derives from
 * them. The position is worked out on request from what is open at that moment, so each step opens
 * or closes a window and asks again. Most windows are plain test windows that differ in name and
 * layer.
 */
#include <gtest/gtest.h>

#include "ui/BIGamePositionSearcher.h"
#include "ui/common/Global.h"
#include "UITestWindows.h"

namespace {

HD_TEST_WINDOW(UIInHomeBottom)
HD_TEST_WINDOW(UIShop)
HD_TEST_WINDOW(UIHomeShow)
HD_TEST_WINDOW(UIVote)
HD_TEST_WINDOW(UIPersonalEmail)
HD_TEST_WINDOW(UIBoxItemToBuyNotice)

class GamePositionTest : public UIWindowsFixture {
protected:
    // The window files are added before ReadyWindows, as in the other fixtures built on this one.
    GamePositionTest() {
        // The lobby bars are the shipped ones.
        for (const char* name : {"UIInHomeBottom", "UIShop", "UIHomeShow", "UIVote",
                                 "UIPersonalEmail", "UIBoxItemToBuyNotice"})
            AddWindow(name);
        ReadyWindows();
    }
    // The hook is global and one test's version refers to a local variable, so it must not outlast
    // the test.
    ~GamePositionTest() override { Global::Hooks().homeShowIsOwn = nullptr; }

    static BiEventHome::GamePosition Position() { return BISystem::BIGamePositionSearcher::Instance().GetPosition(); }
};

TEST_F(GamePositionTest, TheSearchedLayersDecide) {
    EXPECT_EQ(BISystem::BIGamePositionSearcher::Instance().BanLayerMask(), 4056);
    EXPECT_EQ(Position(), BiEventHome::GAME_POSITION_ONGOING_LIST);  // nothing open

    Open("UILobbyTop", UIWindowLayer::MainTopBar);
    Open("UILobbyBottom", UIWindowLayer::MainBottomBar);
    EXPECT_EQ(Position(), BiEventHome::GAME_POSITION_ONGOING_LIST);

    // Entering a room closes the room list the bottom bar opened.
    Manager().CloseWindow("UIChapterSelect", true);
    Open("UIInHomeBottom", UIWindowLayer::None);
    // The shop is open on the Tips layer, yet the position comes from the room's bottom bar.
    Open("UIShop", UIWindowLayer::Tips);
    EXPECT_EQ(Position(), BiEventHome::GAME_POSITION_IN_DESIGN);

    // The higher layer, then the latest window of a layer.
    Open("UIVote", UIWindowLayer::Normal);
    Open("UIPersonalEmail", UIWindowLayer::Email);
    EXPECT_EQ(Position(), BiEventHome::GAME_POSITION_SETTINGS);
    Manager().CloseWindow("UIPersonalEmail", true);
    Open("UIHomeShow", UIWindowLayer::Normal);
    EXPECT_EQ(Position(), BiEventHome::GAME_POSITION_VIEW_SELF);  // no page says whose design: mapped
    // UIVote was already open on this layer. Opening it again makes it the latest, ahead of
    // UIHomeShow.
    Open("UIVote", UIWindowLayer::Normal);
    EXPECT_EQ(Position(), BiEventHome::GAME_POSITION_VOTE);

    Open("UIBoxItemToBuyNotice", UIWindowLayer::TipsHasGuide);
    EXPECT_EQ(Position(), BiEventHome::GAME_POSITION_NONE);
}

TEST_F(GamePositionTest, TheDesignShowTellsOwnFromOthers) {
    bool own = false;
    Global::Hooks().homeShowIsOwn = [&own] { return own; };
    Open("UIHomeShow", UIWindowLayer::Normal);
    EXPECT_EQ(Position(), BiEventHome::GAME_POSITION_VIEW_OTHER);
    // Only the hook's answer changes and no window is reopened, so the hook is asked on each
    // search.
    own = true;
    EXPECT_EQ(Position(), BiEventHome::GAME_POSITION_VIEW_SELF);
}

}  // namespace
