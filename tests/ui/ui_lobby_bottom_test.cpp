/*
 * Checks the bottom bar's tabs and what a change of tab sets off: the window that opens, the
 * slider, the queued events and a request to the local server. LobbyBottomTest first builds the
 * surroundings, with test tab windows, a login, the save and the installed hooks, and its
 * destructor takes the shared parts down again. A test then calls OpenBar, clicks buttons and
 * reads the outcome through OpenTabs, TabEvents or the session. The last two tests feed the mail
 * cache, which decides the badge and whether a guide follows the popups.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "UITestWindows.h"
#include "analytics/BIManager.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "game/cache/CachedEmail.h"
#include "game/cache/CachedVoteData.h"
#include "home/home_api.pb.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "platform/engine/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "support/LocalServerFixture.h"
#include "ui/GuideSyetem.h"
#include "ui/RedSpotSystem.h"
#include "ui/common/WindowGameUI.h"
#include "ui/lobby/UILobbyBottomController.h"
#include "ui/popup/UIPopupManager.h"

HD_TEST_WINDOW(UIVote)
HD_TEST_WINDOW(UIGameStore)
HD_TEST_WINDOW(UIPersonal)

namespace {

using Bottom = UILobbyBottomController;
using Child = UILobbyBottomController::LOBBYBOTTOMCHILD;

// The shipped bottom bar over test tab windows, the badge fed by the mail cache, and the request pipeline
// logged in against the local server (for the vote-room fetch).
class LobbyBottomTest : public UIWindowsFixture {
protected:
    // The login, the windows and the save are ready before the systems that work with them are set
    // up. The openAds hook captures this test object, so the hook must not outlive it.
    LobbyBottomTest() : session(DataFolder()) {
        session.SeedLogin();
        MirelSDK::APIEnvironment::Reachability = [] { return 2; };
        for (const char* name : {"UIChapterSelect", "UIVote", "UIGameStore", "UIPersonal"}) AddWindow(name);
        UseSave();
        ReadyWindows();
        badges.ToGlobal();
        WindowGameUI::Install();
        RedSpotSystem::InstallHooks();
        Global::Hooks().openAds = [this] { ++adsOpened; };
        MirelSDK::APIManager::Instance();
        MirelSDK::BIManager::Instance();
        Frames(1);
    }
    // The hooks and caches are shared beyond one test: a hook left behind would call into a dead
    // object, and leftover mails or a cached vote room would change the badge and the room request
    // in the next test.
    ~LobbyBottomTest() override {
        Global::Hooks().openAds = nullptr;
        RedSpotSystem::UninstallHooks();
        WindowGameUI::Uninstall();
        CachedEmail::Instance().RefreshData({});
        CachedVoteData::Instance().ClearCachedData();
        MirelSDK::APIEnvironment::Reset();
    }

    // Calling this again while the bar is open runs the opening once more with the new arguments,
    // which the tests on reopening rely on.
    static engine::Ref<Bottom> OpenBar(const UIWindowArgs& args = {}) {
        return Open<Bottom>(Bottom::kWindowName, UIWindowLayer::MainBottomBar, args);
    }
    // The tab windows that are open.
    static std::vector<std::string> OpenTabs() {
        std::vector<std::string> open;
        for (const char* name : {"UIChapterSelect", "UIVote", "UIGameStore", "UIPersonal"}) {
            const auto window = Manager().GetUIWindow<UIWindow>(name);
            if (window && window->mIsOpen) open.push_back(name);
        }
        return open;
    }
    // The queued tab events as "type auto".
    static std::vector<std::string> TabEvents() {
        std::vector<std::string> events;
        for (const BiEvent& event : MirelSDK::BIManager::Instance()->EventQueue()) {
            BiEventHome home;
            if (!home.ParseFromString(event.payload()) || !home.has_game_event()) continue;
            const auto& game = home.game_event();
            events.push_back(BiEventHome::GameEventType_Name(game.game_event_type()) + (game.is_auto() ? " auto" : ""));
        }
        return events;
    }
    static float SliderValue(const engine::Ref<Bottom>& bar) {
        return bar->ObjBtnSlider->GetComponent<engine::Slider>()->Value();
    }
    bool PlayUntil(const std::function<bool()>& done) {
        const auto step = std::chrono::duration_cast<engine::Clock::Duration>(std::chrono::duration<float>(0.25f));
        return TheEngine().RunUntil(
            [&] {
                // The clock moves by the same 0.25 s as the frame, so waits on clock time advance
                // together with waits on frame time.
                engine::Clock::Advance(step);
                return done();
            },
            120, 0.25f);
    }
    static void CacheMails(const std::vector<std::string>& ids) {
        std::vector<std::shared_ptr<Mail>> mails;
        for (const std::string& id : ids) {
            mails.push_back(std::make_shared<Mail>());
            mails.back()->set_mail_id(id);
        }
        CachedEmail::Instance().RefreshData(mails);
    }

    LocalServerSession session;
    RedSpotSystem badges;
    int adsOpened = 0;
};

TEST_F(LobbyBottomTest, TheTemplateHoldsEveryPathTheBarLooksUp) {
    ExpectTemplateHolds(Bottom::kWindowName, {"Bottom/BtnLobby", "Bottom/BtnRate", "Bottom/BtnShop", "Bottom/BtnOwn",
                                              "Bottom/BtnOwn/RedSpot", "Bottom/BtnSlider"});
}

TEST_F(LobbyBottomTest, TabsOpenTheirWindowsMoveTheSliderAndReportOnce) {
    const auto bar = OpenBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(OpenTabs(), (std::vector<std::string>{"UIChapterSelect"}));
    EXPECT_EQ(adsOpened, 1);
    EXPECT_EQ(Manager().GetUIWindow<UIWindow>("UIChapterSelect")->uiWindowLayer, UIWindowLayer::Normal);

    Click(bar->GetSceneObject(), "Bottom/BtnRate");
    EXPECT_EQ(OpenTabs(), (std::vector<std::string>{"UIVote"}));
    EXPECT_FALSE(Manager().GetUIWindow<UIWindow>("UIChapterSelect")) << "the left tab is destroyed";
    Frames(1);
    EXPECT_NEAR(SliderValue(bar), 0.11f, 0.001f) << "a third of the way to 0.33";
    Frames(30);
    EXPECT_NEAR(SliderValue(bar), 0.33f, 0.003f);

    const auto vote = Manager().GetUIWindow<RecordingWindow>("UIVote");
    // The bar reaches the guide system through the global set by ToGlobal, so this local one
    // receives the click. The id is set by hand as if that guide were showing, and a click on the
    // tab that is already selected still ends it.
    GuideSyetem guide;
    guide.ToGlobal();
    guide._guideId = 8400;
    Click(bar->GetSceneObject(), "Bottom/BtnRate");
    EXPECT_EQ(guide._guideId, 0) << "the guide is told of the click";
    EXPECT_EQ(vote->opens, 1) << "the selected tab is not opened again";

    Click(bar->GetSceneObject(), "Bottom/BtnShop");
    Click(bar->GetSceneObject(), "Bottom/BtnOwn");
    EXPECT_EQ(TabEvents(), (std::vector<std::string>{"GAME_EVENT_FUNNEL_TAP_VOTE_TAB auto", "GAME_EVENT_DECOR_SHOP_OPEN",
                                                     "GAME_EVENT_FUNNEL_TAP_INFO_TAB"}));
    // The tab pictures follow the selection.
    const auto picture = [](const engine::Ref<engine::SceneObject>& button) {
        return button->GetComponent<engine::Image>()->GetSprite();
    };
    EXPECT_TRUE(picture(bar->BtnOwn) && picture(bar->BtnLobby));
}

TEST_F(LobbyBottomTest, LeavingTheVotingTabFetchesTheNextRoomWhenNoneIsCached) {
    const auto bar = OpenBar(UIWindowArgs::Of(Child::RateUI));
    EXPECT_EQ(OpenTabs(), (std::vector<std::string>{"UIVote"}));
    // No vote room is cached at this point, so leaving the tab sends the request.
    Click(bar->GetSceneObject(), "Bottom/BtnLobby");
    EXPECT_FALSE(Manager().GetUIWindow<UIWindow>("UIVote"));
    EXPECT_TRUE(PlayUntil([&] { return session.Received<CGetVoteRoom>().size() == 1; }));
    Click(bar->GetSceneObject(), "Bottom/BtnShop");
    EXPECT_EQ(session.Received<CGetVoteRoom>().size(), 1u) << "only leaving the voting tab fetches";
}

TEST_F(LobbyBottomTest, AnOpeningWithoutTheTabShowsTheTabAskedForLast) {
    const auto bar = OpenBar(UIWindowArgs::Of(Child::Shop));
    EXPECT_EQ(OpenTabs(), (std::vector<std::string>{"UIGameStore"}));
    // A click changes the open tab but not the remembered one. That comes from the opening
    // argument, so the next opening goes back to the shop.
    Click(bar->GetSceneObject(), "Bottom/BtnLobby");
    OpenBar();
    EXPECT_EQ(OpenTabs(), (std::vector<std::string>{"UIGameStore"})) << "no argument: the last asked tab";
    OpenBar(UIWindowArgs::Of(std::string("Own")));
    EXPECT_EQ(OpenTabs(), (std::vector<std::string>{"UIGameStore"})) << "an argument of another type is ignored";
    OpenBar(UIWindowArgs::Of(Child::Own));
    EXPECT_EQ(OpenTabs(), (std::vector<std::string>{"UIPersonal"}));
}

TEST_F(LobbyBottomTest, TheProfileBadgeShowsTheMailStateFromTheOpeningAndOneListenerServesReopenings) {
    CacheMails({"a", "b", "c"});
    // Mails a and b get a state and c has none, which is enough for the badge. The states are set
    // before the opening, so the bar has to show the right badge at once and not wait for a
    // change.
    MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->MailData().MailState().Set("a", 1);
    MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->MailData().MailState().Set("b", 1);
    const auto bar = OpenBar();
    EXPECT_TRUE(bar->RedSpot->ActiveSelf());
    OpenBar();
    OpenBar();
    EXPECT_EQ(badges.DlgtHasRedSpotEmail.Count(), 1u);
    // The state has to be in the save first, because the badge is worked out again when
    // SetMailReaded is called.
    MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->MailData().MailState().Set("c", 1);
    CachedEmail::Instance().SetMailReaded("c");
    EXPECT_FALSE(bar->RedSpot->ActiveSelf());
    // Destroying the bar must take its listener with it, or the badge system would go on calling a
    // window that is gone.
    Manager().CloseWindow(Bottom::kWindowName, true);
    Frames(1);
    EXPECT_EQ(badges.DlgtHasRedSpotEmail.Count(), 0u);
}

TEST_F(LobbyBottomTest, WhenThePopupsRunOutWithMailCachedTheProfileGuideShows) {
    GuideSyetem guide;
    guide.ToGlobal();
    // OnGameResReady is not called on this guide system, so a row with just the id is added by
    // hand for the guide to be found.
    guide._listTableGuide.push_back(TableGuide{});
    guide._listTableGuide.back().id = Bottom::kProfileGuide;
    const auto bar = OpenBar();
    // No popup is queued, so this call finds that the popups have run out.
    UIPopupManager::Instance()->_PopupNext();
    EXPECT_EQ(guide._guideId, 0) << "no mail, no guide";
    CacheMails({"a"});
    UIPopupManager::Instance()->_PopupNext();
    EXPECT_EQ(guide._guideId, Bottom::kProfileGuide);
}

}  // namespace
