/*
 * Drives the rate-us, like-us and bind-Facebook prompts by clicking their buttons and then checks
 * what each click left behind: prefs, queued events, opened URLs, native bridge calls, the pause
 * reason and the save flags. A prompt is reached either by hand through UIInterface or from the
 * queue of UIPopupManager, and events from the queued way end in "auto". Stars and likes may also
 * lead outside the prompt, to the store, the conversation window, the browser or a server reward,
 * so the tests control the network state, the bridge answers and the reply delays before they
 * click.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ServerWindowsFixture.h"
#include "home/home_api.pb.h"
#include "net/save/StorageDomora.h"
#include "platform/prefs/Prefs.h"
#include "ui/common/UIInterface.h"
#include "ui/contactus/UIContactUsController.h"
#include "ui/popup/UIPopupManager.h"
#include "ui/prompts/UIBindFaceBookController.h"
#include "ui/prompts/UILikeUsController.h"
#include "ui/prompts/UIRateUsController.h"

namespace {

using PopupType = PopupSubSystem::PopupType;

// The star number and "/StarButton" are appended, so star 3 is clicked at
// "BaseBoard/StarsEvalutionButtonGroup/Star_3/StarButton". The spelling is part of the path and
// must match the window's object names.
constexpr const char* kStars = "BaseBoard/StarsEvalutionButtonGroup/Star_";

// The helpers keep no state of their own; they look up the window, storage, prefs or event queue
// on each call, so the same helper can be used before and after a click to see the change.
class PromptsTest : public ServerWindowsFixture {
protected:
    static StorageCommonData& Common() {
        return MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->CommonData();
    }
    // Stars count from 1. The window must be open, because the lookup result is dereferenced
    // without a check.
    static void Star(int star) {
        Click(Manager().GetUIWindow<UIWindow>("UIRateUs")->GetSceneObject(),
              kStars + std::to_string(star) + "/StarButton");
    }
    static bool Done(PopupType type) { return PopupSubSystem::Instance->HasFinished(type); }
    // The stored next appearance of a prompt, or "" when none was stored.
    static std::string NextTime(PopupType type) {
        return engine::Prefs::GetString("PopupLastTime_" + PopupSubSystem::TypeName(type));
    }
    // The like-us item changes as "item amount current".
    static std::vector<std::string> LikeChanges() {
        // Walks the event queue in order and skips payloads that do not parse as BiEventHome,
        // carry no item change or give another reason. Ten gems on a balance of 50 read "ITEM_GEM
        // 10 50": the last number is the balance before the reward, as the like test below
        // expects.
        std::vector<std::string> changes;
        for (const BiEvent& event : MirelSDK::BIManager::Instance()->EventQueue()) {
            BiEventHome home;
            if (!home.ParseFromString(event.payload()) || !home.has_item_change()) continue;
            const auto& change = home.item_change();
            if (change.reason() != BiEventHome::ITEM_CHANGE_REASON_LIKE_US) continue;
            changes.push_back(BiEventHome::Item_Name(change.item()) + " " + std::to_string(change.amount()) +
                              " " + std::to_string(change.current()));
        }
        return changes;
    }
};

// One table drives the same steps for the three prompts: open, check the stored time, close,
// compare the events. A new prompt of this kind needs a row, not a new test.
TEST_F(PromptsTest, OpenedByHandEachPromptMovesItsNextAppearanceADayAheadAndEachDismissalSendsItsEvent) {
    struct Case {
        const char* window;
        PopupType type;
        // A pointer to a member function, called below with .* on the UIInterface instance, lets
        // each row name its own way of opening.
        void (UIInterface::*open)();
        std::vector<std::string> events;
    };
    const std::vector<Case> cases{
        {"UIRateUs",
         PopupType::RateUs,
         &UIInterface::ShowRateUsUI,
         {"GAME_EVENT_RATE_US_POP", "GAME_EVENT_RATE_US_CLOSE"}},
        {"UILikeUs",
         PopupType::LikeUs,
         &UIInterface::ShowLikeUsUI,
         {"GAME_EVENT_LIKE_US_POP", "GAME_EVENT_LIKE_US_LATER"}},
        {"UIBindFaceBook",
         PopupType::BindFacebook,
         &UIInterface::ShowBindFaceBook,
         {"GAME_EVENT_BIND_FACEBOOK_POP", "GAME_EVENT_BIND_FACEBOOK_LATER"}},
    };
    for (const Case& c : cases) {
        // Events pile up across the rows, so the size taken here marks where this row's own begin.
        // If the first row put two events on an empty list, the second compares from index 2 on.
        const size_t before = GameEvents().size();
        EXPECT_EQ(NextTime(c.type), "") << c.window;
        (UIInterface::Instance().*c.open)();
        // The time is already stored once the prompt is open, before any button is clicked. The
        // expected value places the test clock at 2024-03-01 12:00:00 UTC.
        EXPECT_EQ(NextTime(c.type), "2024-03-02 12:00:00Z") << c.window << ": now plus one day, as UTC";
        Click(Manager().GetUIWindow<UIWindow>(c.window)->GetSceneObject(), "BaseBoard/CloseButton");
        EXPECT_FALSE(Manager().GetUIWindow<UIWindow>(c.window)) << c.window << " closed with destroy";
        const std::vector<std::string> events = GameEvents();
        EXPECT_EQ(
            std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(before), events.end()),
            c.events)
            << c.window;
        // Dismissing a prompt does not finish it, so it may appear again once the stored time has
        // come.
        EXPECT_FALSE(Done(c.type)) << c.window;
    }
}

TEST_F(PromptsTest, AQueuedPromptIsAutomaticAndItsClosingEndsThePopping) {
    // The window is added and given its path before Pack, and packed before Open asks for it.
    AddWindow("UIChapterSelect");
    GlobalData::g_pathFile.DicPathFileOther["UIChapterSelect"] = "UI/Test/UIChapterSelect";
    Pack();
    Open("UIChapterSelect", UIWindowLayer::Normal);
    int ends = 0;
    UIPopupManager::Instance()->RegisterOnPopingEnd([&] { ++ends; });
    UIPopupManager::Instance()->Add(PopupType::RateUs, 0, 1, PromotionPack::PackType::Conditional);
    // The condition does the work as well as the check: each poll calls TryPopup once, then looks
    // whether the prompt has opened.
    ASSERT_TRUE(PlayUntil([] {
        UIPopupManager::Instance()->TryPopup();
        return IsOpen("UIRateUs");
    }));
    // Comparing the whole list also proves that nothing else was sent on the way.
    EXPECT_EQ(GameEvents(), std::vector<std::string>{"GAME_EVENT_RATE_US_POP auto"});
    Click(Manager().GetUIWindow<UIWindow>("UIRateUs")->GetSceneObject(), "BaseBoard/CloseButton");
    // A few frames pass before the count is read, so the end callback has time to run; exactly 1
    // also rules out a second call.
    Frames(2, 0.1f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(GameEvents().back(), "GAME_EVENT_RATE_US_CLOSE auto");
}

TEST_F(PromptsTest, FiveStarsSendThePlayerToTheStoreAndEndThePrompt) {
    UIInterface::Instance().ShowRateUsUI();
    const auto rateUs = Manager().GetUIWindow<UIRateUsController>("UIRateUs");
    ASSERT_EQ(rateUs->_stars.size(), 5u);
    for (const auto& light : rateUs->_fullStars) EXPECT_FALSE(light->ActiveSelf());
    Star(5);
    EXPECT_EQ(GameEvents().back(), "GAME_EVENT_RATE_US_5");
    // The whole mask is compared, so RateUs must be the single reason set while the player is in
    // the store.
    EXPECT_EQ(pause.PauseReason(), static_cast<uint8_t>(GamePauseManager::PauseReasonMask::RateUs));
    EXPECT_EQ(
        engine::Application::OpenedURLs(),
        std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.mirelworks.homedeco"});
    EXPECT_TRUE(Common().RateUs());
    // The finished state is kept in prefs as well as the rating flag in the save, and the two are
    // checked apart because a low rating sets just the first.
    EXPECT_EQ(engine::Prefs::GetInt("PopupHasDone_RateUs"), 1);
    EXPECT_FALSE(Manager().GetUIWindow<UIWindow>("UIRateUs"));
    EXPECT_FALSE(IsOpen(UIContactUsController::kWindowName));
}

// The same low rating is given twice. Offline it closes the prompt and leaves it unfinished;
// online it opens the conversation and finishes the prompt, which shows that the finishing goes
// with the conversation and not with the tap.
TEST_F(PromptsTest, FewStarsLeadToTheConversationOnlyWhileTheNetworkIsUp) {
    SetNetwork(false);
    UIInterface::Instance().ShowRateUsUI();
    Star(3);
    EXPECT_FALSE(Manager().GetUIWindow<UIWindow>("UIRateUs"));
    EXPECT_FALSE(IsOpen(UIContactUsController::kWindowName));
    EXPECT_FALSE(Done(PopupType::RateUs)) << "the queue may ask again a day later";
    EXPECT_FALSE(Common().RateUs());
    EXPECT_TRUE(engine::Application::OpenedURLs().empty());

    SetNetwork(true);
    UIInterface::Instance().ShowRateUsUI();
    Star(1);
    EXPECT_FALSE(Manager().GetUIWindow<UIWindow>("UIRateUs"));
    EXPECT_TRUE(IsOpen(UIContactUsController::kWindowName));
    // The conversation counts as automatic although the prompt itself was opened by hand, hence
    // the "auto" on its event.
    EXPECT_TRUE(Manager().GetUIWindow<UIContactUsController>(UIContactUsController::kWindowName)->isAuto);
    EXPECT_EQ(GameEvents().back(), "GAME_EVENT_CONTACT_US auto");
    EXPECT_TRUE(Done(PopupType::RateUs));
    EXPECT_FALSE(Common().RateUs()) << "only five stars set the save flag";
}

TEST_F(PromptsTest, LikingWithoutTheFacebookAppOpensThePageInTheBrowserAndOneTapEarnsTheRewardOnce) {
    // Read before the like, so that later checks can be made against the starting balance whatever
    // the seeded player owns.
    const uint32_t gems = session.Server().Bags().BagOf(player).gem();
    // Longer than the second after which the window closes itself, so the test can see the window
    // gone while the reward is still on its way.
    session.DelayReplies("CEventReward", std::chrono::milliseconds(1500));
    UIInterface::Instance().ShowLikeUsUI();
    const auto like = Manager().GetUIWindow<UIWindow>("UILikeUs");
    // Drops the calls made while the window opened, leaving those caused by the taps.
    bridge->ClearCalls();
    // Three quick taps must count as one: one URL, one bridge question and, further down, one
    // CEventReward.
    for (int tap = 0; tap < 3; ++tap) Click(like->GetSceneObject(), "btn_likeus/GreenImage");
    EXPECT_EQ(engine::Application::OpenedURLs(),
              std::vector<std::string>{"https://www.facebook.com/mirelworks.homedeco"});
    EXPECT_EQ(bridge->CallNames(), std::vector<std::string>{"isFacebookInstalled"});
    EXPECT_EQ(pause.PauseReason(), 0) << "the browser is no reason";
    EXPECT_TRUE(Common().LikeUs());
    EXPECT_TRUE(Done(PopupType::LikeUs));
    EXPECT_EQ(GameEvents().back(), "GAME_EVENT_LIKE_US_LIKE");

    // Nine frames of 0.1 s make 0.9 s, just short of the closing; two more make 1.1 s, past it and
    // still before the reply at 1.5 s.
    Frames(9, 0.1f);
    EXPECT_TRUE(Manager().GetUIWindow<UIWindow>("UILikeUs"));
    Frames(2, 0.1f);
    EXPECT_FALSE(Manager().GetUIWindow<UIWindow>("UILikeUs")) << "closed a second later, the reply still out";
    EXPECT_TRUE(UISeam::Recorder().RewardPanels().empty());
    ASSERT_TRUE(PlayUntil([] { return !UISeam::Recorder().RewardPanels().empty(); }));
    EXPECT_EQ(session.Received<CEventReward>().size(), 1u);
    EXPECT_EQ(session.Received<CEventReward>()[0].event_type(), LIKE_FB);
    EXPECT_EQ(LikeChanges(), std::vector<std::string>{"ITEM_GEM 10 " + std::to_string(gems)});
    EXPECT_EQ(UISeam::Recorder().RewardPanels()[0].items.size(), 1u);
    EXPECT_EQ(session.Server().Bags().BagOf(player).gem(), gems + 10);

    // The server pays the like once: a second like is refused and the player told.
    UIInterface::Instance().ShowLikeUsUI();
    // The window can be opened and tapped again after a like, so it is the server that refuses the
    // second reward.
    Click(Manager().GetUIWindow<UIWindow>("UILikeUs")->GetSceneObject(), "btn_likeus/GreenImage");
    ASSERT_TRUE(PlayUntil([] { return static_cast<bool>(Box()); }));
    EXPECT_TRUE(BoxShows("&key.UI_POPUP_FAILED_Title", "&key.UI_POPUP_REWARDS_FAILED_Content"));
    EXPECT_EQ(session.Server().Bags().BagOf(player).gem(), gems + 10);
    EXPECT_TRUE(Common().LikeUs()) << "the like stays recorded";
}

TEST_F(PromptsTest, WithTheFacebookAppTheLikeOpensThePageNatively) {
    bridge->SetAnswer("isFacebookInstalled", true);
    UIInterface::Instance().ShowLikeUsUI();
    bridge->ClearCalls();
    Click(Manager().GetUIWindow<UIWindow>("UILikeUs")->GetSceneObject(), "btn_likeus/GreenImage");
    // The order matters: the app is asked for first and opened on a yes. Asserted rather than
    // expected, because the next line reads the second call.
    ASSERT_EQ(bridge->CallNames(), (std::vector<std::string>{"isFacebookInstalled", "openFacebookPage"}));
    const auto& args = bridge->Calls()[1].args;
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(std::get<std::string>(args[0]), "https://www.facebook.com/mirelworks.homedeco");
    EXPECT_EQ(std::get<std::string>(args[1]), "100000000000001");
    EXPECT_TRUE(engine::Application::OpenedURLs().empty());
    // Opening the native app sets a pause reason, unlike the browser way above, which leaves it at
    // 0.
    EXPECT_EQ(pause.PauseReason(), static_cast<uint8_t>(GamePauseManager::PauseReasonMask::LikeUs));
}

TEST_F(PromptsTest, ConnectClosesThePromptThenStartsTheFacebookLoginWithItsAutoFlag) {
    std::vector<std::string> seen;
    // The hook notes whether the window still exists at the moment the login starts, which is how
    // the order of closing and login is checked.
    Global::Hooks().facebookLogin = [&](bool isAuto) {
        seen.push_back(std::string(Manager().GetUIWindow<UIWindow>("UIBindFaceBook") ? "open " : "closed ") +
                       (isAuto ? "auto" : "by hand"));
    };
    UIInterface::Instance().ShowBindFaceBook();
    Click(Manager().GetUIWindow<UIWindow>("UIBindFaceBook")->GetSceneObject(), "btn_connect/GreenImage");
    // Cleared before the test ends, because the hook holds a reference to the local list.
    Global::Hooks().facebookLogin = nullptr;
    EXPECT_EQ(seen, std::vector<std::string>{"closed by hand"});
    // Connecting adds no event of its own; a "later" event here would mean the closing was taken
    // for a dismissal.
    EXPECT_EQ(GameEvents(), std::vector<std::string>{"GAME_EVENT_BIND_FACEBOOK_POP"});
}

}  // namespace
