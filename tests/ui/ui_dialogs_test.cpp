/*
 * Opens message boxes, the waiting overlay and flying hints through the same Global calls the game
 * uses, then reads the result off the real window manager. Frames are stepped by hand because a
 * box asked for through Global appears one frame later, while timeouts are measured by the seconds
 * those frames add up to. Clicks act at once, so a test may look at the next box straight after
 * one. Callbacks write into a local list, whose order shows which buttons ran and when.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/HeartBeatSubSystem.h"
#include "net/api/APIEnvironment.h"
#include "net/ui/UISeam.h"
#include "platform/ui/Input.h"
#include "support/UIFixture.h"
#include "ui/common/Global.h"
#include "ui/common/WindowGameUI.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/dialogs/UIMsgBoxStack.h"
#include "ui/dialogs/UIPublicTextFlyController.h"
#include "ui/dialogs/UIWaitingController.h"

namespace {

using Calls = std::vector<std::string>;

class DialogsTest : public UIFixture {
protected:
    DialogsTest() { Ready(); }

    // Asks the manager afresh on every call, since a click can close the box or bring another one
    // back. The result is null while no box is open, so BoxText needs an open box.
    static engine::Ref<UIMsgBoxController> Box() { return Manager().GetOpenedWindow<UIMsgBoxController>(); }
    static std::string BoxText(const std::string& path) { return TextAt(Box()->GetSceneObject(), path); }
    // A box whose buttons write into `calls`.
    static void Ask(Calls& calls, const std::string& name, bool canBackClose = true) {
        // The name is captured by value because the buttons run long after Ask has returned. The
        // list is captured by reference, so it must outlive the box.
        Global::ShowMsgBox(name, name + " content", UIMsgBoxController::COMMON_BUTTON_RETRY,
                           [&calls, name] { calls.push_back(name + " sure"); }, true,
                           [&calls, name] { calls.push_back(name + " close"); }, canBackClose);
    }
};

TEST_F(DialogsTest, ABoxOpensOneFrameLaterWithLocalisedTextsAndFlags) {
    Global::ShowMsgBoxWithArgs(UIMsgBoxController::COMMON_TITLE_MSG, "&key.UI_NTWORKXNET_Content", "7",
                               UIMsgBoxController::COMMON_BUTTON_OK, nullptr, false, nullptr, true);
    // The request has been made but no frame has run, so there is nothing to find yet.
    EXPECT_FALSE(Box());
    Frames(1);
    ASSERT_TRUE(Box());
    EXPECT_EQ(Box()->uiWindowLayer, UIWindowLayer::Tips);
    EXPECT_EQ(BoxText("TxtTitle"), "Message");
    EXPECT_EQ(BoxText("BtnSure/Text"), "OK");
    // The false after the confirm callback hides the close button; the last argument separately
    // keeps the back key working.
    EXPECT_FALSE(Box()->BtnClose->ActiveSelf());
    EXPECT_TRUE(Box()->_canBackClose);
}

TEST_F(DialogsTest, ABadArgumentLeavesTheFieldsAfterIt) {
    // Opening through the manager skips the one-frame delay of Global::ShowMsgBox, so the box can
    // be read at once.
    const auto box = Manager()
                         .OpenWindow("UIMsgBox", UIWindowType::PopupTip, UIWindowLayer::Tips,
                                     UIWindowArgs::Of("title", "content", "button", 3, false))
                         .As<UIMsgBoxController>();
    EXPECT_EQ(BoxText("TxtContent"), "content");
    EXPECT_EQ(BoxText("BtnSure/Text"), "button");
    EXPECT_TRUE(box->BtnClose->ActiveSelf());  // [3] is no bool: it and [4] are skipped
    EXPECT_TRUE(box->_canBackClose);
}

TEST_F(DialogsTest, ConfirmRunsFirstThenCloses_CloseClosesFirstThenRuns) {
    Calls calls;
    // Each callback looks for the box at the moment it runs, which turns the order of closing and
    // calling into text that can be compared.
    Global::ShowMsgBox("t", "c", "b", [&] { calls.push_back(Box() ? "sure, box open" : "sure, box gone"); }, true,
                       [&] { calls.push_back(Box() ? "close, box open" : "close, box gone"); });
    Frames(1);
    Click(Box()->GetSceneObject(), "BtnSure");
    Global::ShowMsgBox("t", "c", "b", [&] { calls.push_back("sure"); }, true,
                       [&] { calls.push_back(Box() ? "close, box open" : "close, box gone"); });
    Frames(1);
    Click(Box()->GetSceneObject(), "BtnClose");
    EXPECT_EQ(calls, (Calls{"sure, box open", "close, box gone"}));
    // The children are counted after one more frame, so the check does not rely on the objects
    // vanishing within the click itself.
    Frames(1);
    EXPECT_EQ(RootTransform()->ChildCount(), 0);
}

TEST_F(DialogsTest, ABoxDisplacedByANewerOneComesBackWithItsCallbacks) {
    Calls calls;
    // Both boxes are asked for before a frame runs. The later one is shown and the earlier one
    // waits in the stack with its texts and callbacks.
    Ask(calls, "first");
    Ask(calls, "second");
    Frames(1);
    EXPECT_EQ(BoxText("TxtTitle"), "second");
    Click(Box()->GetSceneObject(), "BtnSure");
    // No frame is stepped after the click: the displaced box is back as part of closing the newer
    // one.
    ASSERT_TRUE(Box());
    EXPECT_EQ(BoxText("TxtTitle"), "first");
    EXPECT_EQ(BoxText("TxtContent"), "first content");
    Click(Box()->GetSceneObject(), "BtnClose");
    EXPECT_EQ(calls, (Calls{"second sure", "first close"}));
    EXPECT_FALSE(Box());
}

TEST_F(DialogsTest, BackClosesABoxOnlyWhenItMay) {
    Calls calls;
    Ask(calls, "kept", false);
    Frames(1);
    // Back reports true although the box stays, so the press counts as handled.
    EXPECT_TRUE(Manager().Back());
    EXPECT_TRUE(Box());

    Ask(calls, "closable");
    Frames(1);
    EXPECT_TRUE(Manager().Back());  // closes without its close callback, and the kept box returns
    EXPECT_EQ(BoxText("TxtTitle"), "kept");
    EXPECT_TRUE(calls.empty());
}

TEST_F(DialogsTest, ClearingAllWindowsBringsNoDisplacedBoxBack) {
    Calls calls;
    Ask(calls, "first");
    Ask(calls, "second");
    Frames(1);
    // Closing the second box the usual way would bring the first one back. Clearing must empty the
    // stack as well, and the extra frame gives a late return the chance to show up.
    Manager().ClearAllWindows();
    Frames(1);
    EXPECT_FALSE(Box());
    EXPECT_TRUE(UIMsgBoxStack::Instance()->displaced.empty());
}

TEST_F(DialogsTest, TheExitBoxOverARetryBox) {
    // The exit handler is subscribed to an emptied list, so nothing registered earlier can take
    // the press before it.
    Back().actionHandlers.clear();
    BackEventManager::Subscribe(Back().ExitHandler(), BackEventManager::kExitPriority, BackEventManager::kExitName);
    Calls calls;
    Ask(calls, "retry");
    Frames(1);

    engine::Input::PressBackKey();
    // A key press needs one frame more than the direct Back() calls further down, which are
    // followed by a single frame.
    Frames(2);
    EXPECT_EQ(BoxText("TxtTitle"), "UI_LOGOUT_POPUP_REMIND_Title");  // no built-in text
    Click(Box()->GetSceneObject(), "BtnClose");
    EXPECT_EQ(BoxText("TxtTitle"), "retry");
    Click(Box()->GetSceneObject(), "BtnSure");
    EXPECT_EQ(calls, Calls{"retry sure"});

    // Two presses: one exit box, over the retry box asked again.
    Ask(calls, "retry");
    Frames(1);
    EXPECT_TRUE(Back().Back());
    EXPECT_TRUE(Back().Back());
    Frames(1);
    EXPECT_EQ(BoxText("TxtTitle"), "UI_LOGOUT_POPUP_REMIND_Title");  // no built-in text
    // One displaced box is the retry box alone. Had the second press opened another exit box,
    // there would be two entries here.
    EXPECT_EQ(UIMsgBoxStack::Instance()->displaced.size(), 1u);
    EXPECT_TRUE(Exits().empty());
    Click(Box()->GetSceneObject(), "BtnSure");
    EXPECT_EQ(Exits(), std::vector<int>{0});
    EXPECT_TRUE(TheEngine().QuitRequested());
}

TEST_F(DialogsTest, TheNetworkWatchdogBoxIsARealMessageBox) {
    // Reachability, server settings and the installed window UI are global state, hence the
    // Uninstall and Reset at the end of the test.
    MirelSDK::APIEnvironment::Reachability = [] { return 0; };
    MirelSDK::APIEnvironment::Server = [] {
        return MirelSDK::APIEnvironment::ServerSettings{"http://127.0.0.1:9", "watchdog", 15};
    };
    WindowGameUI::Install();
    HeartBeatSubSystem watchdog;
    watchdog.OnLogin();
    // A single update passes a whole heartbeat interval, so the box is due without stepping
    // through that time.
    watchdog.Update(HeartBeatSubSystem::HeartbeatInterval);
    Frames(1);
    ASSERT_TRUE(Box());
    EXPECT_EQ(BoxText("BtnSure/Text"), "OK");
    EXPECT_TRUE(UISeam::Recorder().MsgBoxes().empty());
    WindowGameUI::Uninstall();
    MirelSDK::APIEnvironment::Reset();
}

TEST_F(DialogsTest, TheWaitingOverlayRestartsItsCountOnANewRequest) {
    Calls calls;
    Global::ShowUIWaiting(10, [&] { calls.push_back("f"); });
    EXPECT_TRUE(Global::IsUIWaiting());
    EXPECT_EQ(Manager().GetOpenedWindow<UIWaitingController>()->uiWindowLayer, UIWindowLayer::Waiting);
    Frames(20, 0.1f);
    // 2.0 s of the first 10 s have passed. The new request counts its 3 s from zero: 29 frames
    // make 2.9 s and the overlay is still up, two more make 3.1 s and it is gone. A count carried
    // over would have reached 4.9 s by the first check. The first callback is replaced and does
    // not run.
    Global::ShowUIWaiting(3, [&] { calls.push_back("g"); });
    Frames(29, 0.1f);
    EXPECT_TRUE(Global::IsUIWaiting());
    Frames(2, 0.1f);
    EXPECT_FALSE(Global::IsUIWaiting());
    EXPECT_EQ(calls, Calls{"g"});

    Global::ShowUIWaiting(1, [&] { calls.push_back("h"); });
    Global::HideUIWaiting();
    // 2 s pass, twice the requested time, to show that hiding also cancels the timeout callback.
    Frames(20, 0.1f);
    EXPECT_FALSE(Global::IsUIWaiting());
    EXPECT_EQ(calls, Calls{"g"});
}

TEST_F(DialogsTest, HintsShowTenABurstAndGoFiveSecondsAfterTheLastAccepted) {
    for (int i = 0; i < 11; ++i) {
        Global::ShowHint(i == 0 ? "&key.UI_BUTTON_OK" : "hint " + std::to_string(i));
        Frames(1, 0.09f);
    }
    const auto window = Manager().GetOpenedWindow<UIPublicTextFlyController>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->uiWindowLayer, UIWindowLayer::Effect);
    EXPECT_EQ(window->_curCount, 10);
    const auto hints = window->GetTransform();
    ASSERT_EQ(hints->ChildCount(), 11);  // the hidden template and ten hints
    EXPECT_FALSE(hints->GetChild(0)->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(hints->GetChild(1)->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(TextAt(hints->GetChild(1)->GetSceneObject(), "TxtType"), "OK");
    // Child 0 is the template, so hint number i sits at child i + 1 and the tenth hint, "hint 9",
    // is child 10.
    EXPECT_EQ(TextAt(hints->GetChild(10)->GetSceneObject(), "TxtType"), "hint 9");

    // The tenth came 0.18 s before the eleventh (dropped, timer untouched).
    Frames(47, 0.1f);  // 4.7 s + 0.18 s after the tenth
    EXPECT_TRUE(Manager().GetOpenedWindow<UIPublicTextFlyController>());
    // Three more frames bring the time since the tenth hint from 4.88 s to 5.18 s, just past the
    // five seconds.
    Frames(3, 0.1f);
    EXPECT_FALSE(Manager().GetOpenedWindow<UIPublicTextFlyController>());

    // A fresh window counts again; a hint 4 s later keeps it 5 s more.
    Global::ShowHint("again");
    Frames(40, 0.1f);
    Global::ShowHint("later");
    // 8.5 s after the first hint but 4.5 s after the second, so the window is still open. The next
    // 0.7 s make it 5.2 s.
    Frames(45, 0.1f);
    EXPECT_EQ(Manager().GetOpenedWindow<UIPublicTextFlyController>()->_curCount, 2);
    Frames(7, 0.1f);
    EXPECT_FALSE(Manager().GetOpenedWindow<UIPublicTextFlyController>());
}

}  // namespace
