/*
 * Tests how the SDK event handler answers the result of an update check. Each test publishes check
 * events through the global event manager and reads what follows from the recorded message boxes,
 * the opened addresses and the static versionChecked flag. Only a finished check has an effect:
 * the newest version is accepted at once, while a suggested or forced update shows a box first.
 * The recorder, the address list and the flag outlive a single step, so they are cleared wherever
 * a count starts again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/CheckUpdateEvent.h"
#include "game/GameTestSupport.h"
#include "net/ui/UISeam.h"
#include "platform/engine/Application.h"
#include "plugins/SDKEventHandler.h"
#include "support/EngineFixture.h"
#include "ui/loading/UIGameLoadController.h"

namespace {

namespace Events = MirelSDK::SDKEvents;
using Type = Events::CheckUpdateEvent::CheckUpdateEventType;
using Result = MirelSDK::AppUpdateResult;

constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=com.mirelworks.homedeco";

// The SDK event handler subscribed, over the shipped tables; boxes are recorded, store pages not opened.
class UpdateResultTest : public EngineFixture {
protected:
    UpdateResultTest() {
        UIGameLoadController::versionChecked = false;
        engine::Application::ClearOpenedURLs();
        // Subscribed last, once the flag and the address list are clean. The destructor releases
        // the handler, so no event can reach it after it is gone.
        handler.Init();
    }
    ~UpdateResultTest() override {
        handler.Release();
        UIGameLoadController::versionChecked = false;
    }

    static void Publish(Type type, Result result) {
        // The first Trigger only makes the event, Data fills it and the last Trigger sends it. The
        // handler answers within this call, so tests check the outcome without running a frame.
        MirelSDK::EventManager::Instance().Trigger<Events::CheckUpdateEvent>()->Data(type, result, "").Trigger();
    }
    static const std::vector<GameUI::MsgBox>& Boxes() { return UISeam::Recorder().MsgBoxes(); }
    static void ExpectUpdateBox(const GameUI::MsgBox& box, bool closable) {
        EXPECT_EQ(box.title, "&key.UI_POPUP_MESSAGE_Title");
        EXPECT_EQ(box.content, "&key.UI_NEEDUPDATE_Msg");
        EXPECT_EQ(box.sureBtnTxt, "&key.UI_BUTTON_Continue");
        EXPECT_EQ(box.showBtnClose, closable);
        // The back key closes neither kind of box, so a suggested update can only be declined with
        // the close button.
        EXPECT_FALSE(box.canBackClose);
    }

    GameLayer game;
    SDKEventHandler handler;
};

TEST_F(UpdateResultTest, OnlyAFinishedCheckCountsAndNewestAcceptsTheVersion) {
    for (const Type type : {Type::CHECK_UPDATE_EVENT_TYPE_START, Type::CHECK_UPDATE_EVENT_TYPE_FAILURE}) {
        // Two types with three results each give six events, and none may set the flag or show a
        // box, not even with Newest.
        for (const Result result : {Result::Newest, Result::Suggested, Result::Force}) Publish(type, result);
    }
    EXPECT_FALSE(UIGameLoadController::versionChecked);
    EXPECT_TRUE(Boxes().empty());

    Publish(Type::CHECK_UPDATE_EVENT_TYPE_FINISH, Result::Newest);
    EXPECT_TRUE(UIGameLoadController::versionChecked);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(UpdateResultTest, ASuggestedUpdateMayBeDeclinedAForcedOneOnlyLeadsToTheStore) {
    struct Case {
        Result result;
        bool closable;
    };
    for (const Case& c : {Case{Result::Suggested, true}, Case{Result::Force, false}}) {
        SCOPED_TRACE(static_cast<int>(c.result));
        UISeam::Recorder().Clear();
        engine::Application::ClearOpenedURLs();
        Publish(Type::CHECK_UPDATE_EVENT_TYPE_FINISH, c.result);
        ASSERT_EQ(Boxes().size(), 1u);
        ExpectUpdateBox(Boxes()[0], c.closable);

        // Each press opens the store page and brings the box back, no longer closable.
        for (size_t press = 1; press <= 2; ++press) {
            // A copy is needed: pressing the button adds another box to the recorder's list, which
            // may move its elements while the callback is still running.
            const GameUI::MsgBox shown = Boxes().back();
            shown.clickSure();
            // After press n the store page has been opened n times and n + 1 boxes have been
            // shown, counting the first.
            EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>(press, kStorePage));
            ASSERT_EQ(Boxes().size(), press + 1);
            ExpectUpdateBox(Boxes().back(), false);
        }
        EXPECT_FALSE(UIGameLoadController::versionChecked);
    }

    UISeam::Recorder().Clear();
    Publish(Type::CHECK_UPDATE_EVENT_TYPE_FINISH, Result::Suggested);
    // Declining the first box of a suggested update accepts the current version. The flag was
    // still false after the loop above, so this close is what sets it.
    Boxes()[0].clickClose();
    EXPECT_TRUE(UIGameLoadController::versionChecked);
}

}  // namespace
