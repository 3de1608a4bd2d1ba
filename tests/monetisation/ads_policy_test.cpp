/*
 * Drives the advert policy against a recorded ad SDK, a local server and counters kept in the
 * preferences, and checks when videos and interstitials may play, what they pay and what is
 * reported. A test usually scripts how a video ends, lets time pass with Advance, then reads the
 * policy's answers, the SDK calls or the stored counters. The fixture's policy starts open with a
 * shop cap of 2. Offers and results land in the fixture's lists, and an offer's onFinished is
 * called by hand in place of a watched video. The first check of a day clears the counters, so a
 * test that seeds one must make that check beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsPolicyFixture.h"
#include "framework/GamePauseManager.h"
#include "framework/timing/TimerManager.h"
#include "game/cache/CachedDataAllFinishedSolution.h"
#include "net/save/StorageCommon.h"
#include "net/ui/UISeam.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"
#include "ui/common/Global.h"

namespace {

using P = GamePosition;

// The reset time as the policy stores it, `hours` after the fixed local now (UTC+8: 20:00).
std::string LocalTimeText(double hoursFromNow) {
    // The offset is turned into seconds, so fractions of an hour work: -20 - 1.0 / 60 becomes
    // -72060 s, which is one minute more than twenty hours ago.
    const DateTime local = DateTime::Now().AddSeconds(hoursFromNow * 3600);
    char text[32];
    // Fixed widths with leading zeros give 23 characters, so the text can be compared exactly with
    // the stored one and fits the 32 bytes with its terminator.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", local.Year(), local.Month(), local.Day(),
                  local.Hour(), local.Minute(), local.Second(), local.Millisecond());
    return text;
}

// Open gates both the questions and the attempts. An attempt made while it is false must fail
// before it reaches the SDK, which the summed call count of 0 shows for both advert kinds at once.
TEST_F(AdsPolicyTest, BeforeTheLobbyBarOpensEveryGateRefuses) {
    policy->Open = false;
    EXPECT_FALSE(policy->CanShowRewardVideo(P::InShopWatchAds));
    EXPECT_FALSE(policy->TryShowRewardedVideo(P::InShopWatchAds, nullptr));
    EXPECT_FALSE(policy->CanShowInterstitial(P::OnCommitEnd));
    EXPECT_FALSE(policy->TryShowInterstitial(P::OnCommitEnd));
    EXPECT_EQ(sdk.CountCalls("ShowInterstitial", kInterstitialId) + sdk.CountCalls("ShowRewardedAd", kRewardedId), 0);

    // Nothing but the flag changes here, so the refusals above came from it and not from an advert
    // that was still loading or from a used-up cap.
    policy->Open = true;
    EXPECT_TRUE(policy->CanShowRewardVideo(P::InShopWatchAds));
    EXPECT_TRUE(policy->CanShowInterstitial(P::OnCommitEnd));
}

// The larger of the two counts is compared with AdsRoom, here 3, and reaching it is enough. With 2
// commits and 2 designs the larger is 2 and the answer is no, although their sum of 4 would pass;
// 3 commits and no designs is exactly enough.
TEST_F(AdsPolicyTest, TheMinimumProgressIsTheLargerOfTodaysCommitsAndFinishedDesigns) {
    Server().SetClientConfig("", R"({"ad/config":{"id":1,"VAdsShopMax":2,"AdsRoom":3}})");
    // GameStartLoad is a routine that has to be run by the timer manager, and the configuration
    // arrives some frames later. AdsRoom turning 3 is the sign that the server's row is in place.
    MirelSDK::TimerManager::Instance()->StartRoutine(policy->GameStartLoad(0, 1));
    ASSERT_TRUE(Until([&] { return policy->GetAdsConfig()->AdsRoom == 3; }));
    EXPECT_EQ(policy->GetAdsConfig()->VAdsRoomMax, 0) << "a missing member is 0";
    EXPECT_EQ(policy->GetAdsConfig()->VAdsShopRewards, "");

    struct Case {
        uint32_t commits;
        std::vector<std::string> designs;
        bool offered;
    };
    const Case cases[] = {{2, {"a", "b", "c", "d"}, true}, {2, {"a", "b"}, false}, {3, {}, true}};
    for (const Case& c : cases) {
        todayCommits = c.commits;
        CachedDataAllFinishedSolution::Instance().UpdateMySolution(c.designs);
        EXPECT_EQ(policy->CanShowRewardVideo(P::InShopWatchAds), c.offered) << c.commits << " " << c.designs.size();
        EXPECT_EQ(policy->CanShowInterstitial(P::BackGroundReturn), c.offered);
    }
    // The cache is a single shared instance that outlives the test, so it is emptied here;
    // otherwise the designs of the last case set could raise the progress in later tests.
    CachedDataAllFinishedSolution::Instance().UpdateMySolution({});
}

// The cap of 2 is used up by two videos watched to the end. The reset has no timer: it happens
// inside the next check, which compares the stored time with now.
TEST_F(AdsPolicyTest, TheDailyCapCountsEarnedVideosOnlyAndResetsLazilyAfterTwentyHours) {
    int paid = 0;
    // Watch answers true although nothing is earned, so its result only tells that the video was
    // played. The callback and the counter tell whether it paid.
    EXPECT_TRUE(Watch(P::InShopWatchAds, false, [&] { ++paid; }));
    EXPECT_EQ(Counter("InShopWatchAds"), 0) << "a video closed early earns nothing";
    EXPECT_EQ(paid, 0);
    ASSERT_TRUE(Watch(P::InShopWatchAds, true, [&] { ++paid; }));
    ASSERT_TRUE(Watch(P::InShopWatchAds, true, [&] { ++paid; }));
    EXPECT_EQ(paid, 2);
    EXPECT_EQ(Counter("InShopWatchAds"), 2);
    EXPECT_FALSE(policy->CanShowRewardVideo(P::InShopWatchAds)) << "the third is refused";
    EXPECT_TRUE(policy->CanShowRewardVideo(P::VotingAds)) << "each placement has its own count";

    // Every counter is raised, then the stored time is moved back.
    const std::vector<std::string> counters{"InShopWatchAds",   "OnCommitWatchAds", "ClickDebugButton", "VotingAds",
                                            "DailyAwardAds",    "AfterPurchaseAds", "OnInHomeItemShort"};
    struct Case {
        std::string stored;
        bool reset;
    };
    // Exactly twenty hours is not yet enough, one minute more is. A time in the future keeps the
    // counters, while a text in another form or with a day that does not exist, such as 30
    // February, counts as expired.
    const Case cases[] = {
        {LocalTimeText(-20), false},
        {LocalTimeText(-20 - 1.0 / 60), true},
        {LocalTimeText(+5), false},
        {"01/03/2024 20:00:00", true},
        {"2024-02-30T20:00:00.000", true},
    };
    for (const Case& c : cases) {
        // Seeded anew for each case, because a case that resets leaves all of them at 0 for the
        // next one.
        for (const std::string& name : counters) engine::Prefs::SetInt("ads_counter_" + name, 2);
        engine::Prefs::SetInt("ads_item_type_1_counter", 2);
        engine::Prefs::SetString(AdsSubsystem::LAST_RESET_TIME_KEY, c.stored);
        // This call does the reset, so it has to come before the counters are read. The expected
        // answer equals c.reset: with 2 of 2 used the video is refused, and after a reset to 0 it
        // is allowed.
        EXPECT_EQ(policy->CanShowRewardVideo(P::InShopWatchAds), c.reset) << c.stored;
        for (const std::string& name : counters) EXPECT_EQ(Counter(name), c.reset ? 0 : 2) << c.stored << name;
        EXPECT_EQ(engine::Prefs::GetInt("ads_item_type_1_counter"), c.reset ? 0 : 2) << c.stored;
        if (c.reset) {
            // The reset also stores the present time, which starts the next twenty hours. An exact
            // comparison works because the test's clock is fixed.
            EXPECT_EQ(engine::Prefs::GetString(AdsSubsystem::LAST_RESET_TIME_KEY), LocalTimeText(0));
        }
    }
}

TEST_F(AdsPolicyTest, PlacementsWithoutACapAreNeverRewardedAndTheDailyAwardAllows999) {
    // The first check of a day resets; a placement without a cap is refused all the same.
    EXPECT_FALSE(policy->CanShowRewardVideo(P::OnCommitEnd));
    EXPECT_FALSE(policy->CanShowRewardVideo(P::BackGroundReturn));
    EXPECT_FALSE(policy->CanShowRewardVideo(P::OnLoadingEnd));
    // Seeded only after the checks above, since the first check of the day would have cleared it.
    // At 998 one video is left, and at 999 the cap is reached.
    engine::Prefs::SetInt("ads_counter_DailyAwardAds", 998);
    EXPECT_TRUE(policy->CanShowRewardVideo(P::DailyAwardAds));
    engine::Prefs::SetInt("ads_counter_DailyAwardAds", 999);
    EXPECT_FALSE(policy->CanShowRewardVideo(P::DailyAwardAds));
}

// An attempt that gets past the skip sets a flag, whether or not an advert is then shown, and the
// next attempt clears that flag and does nothing else. Repeated attempts therefore alternate:
// shown, skipped, shown.
TEST_F(AdsPolicyTest, EveryInterstitialAttemptNotSkippedMakesTheNextOneSkip) {
    CloseInterstitialShows();
    EXPECT_TRUE(policy->TryShowInterstitial(P::OnCommitEnd));
    Advance(2500);
    EXPECT_FALSE(policy->TryShowInterstitial(P::OnCommitEnd)) << "skipped";
    EXPECT_TRUE(policy->TryShowInterstitial(P::OnCommitEnd));
    Advance(2500);
    EXPECT_EQ(sdk.CountCalls("ShowInterstitial", kInterstitialId), 2);

    // A refused attempt still makes the next one skip.
    EXPECT_FALSE(policy->TryShowInterstitial(P::OnCommitEnd)) << "skipped";
    // The skip just above has cleared the flag, so this attempt is refused by the closed policy
    // and sets the flag again. The attempt after reopening fails for that reason alone.
    policy->Open = false;
    EXPECT_FALSE(policy->TryShowInterstitial(P::OnCommitEnd));
    policy->Open = true;
    EXPECT_FALSE(policy->TryShowInterstitial(P::OnCommitEnd));
    // BanInterstitialOnce returns the flag and clears it, so false means that the last skip had
    // already used it up. Other tests call it to drop a pending skip.
    EXPECT_FALSE(policy->BanInterstitialOnce()) << "the skip consumed the flag";

    // So does a rewarded play.
    ASSERT_TRUE(Watch(P::VotingAds));
    EXPECT_FALSE(policy->TryShowInterstitial(P::OnCommitEnd));
    EXPECT_TRUE(policy->TryShowInterstitial(P::OnCommitEnd));
}

class AdsCooldownTest : public AdsPolicyTest {
protected:
    // The row goes to the base constructor in place of the default one. AdsRoom 0 asks for no
    // progress, so the 60 s cooldown is what decides in this test.
    AdsCooldownTest() : AdsPolicyTest(R"({"id":1,"VAdsShopMax":2,"XAdsCD":60,"AdsRoom":0})") {}
};

TEST_F(AdsCooldownTest, TheCooldownRunsOnEngineTimeFromTheCloseAndEndsWithTheRun) {
    CloseInterstitialShows();
    ASSERT_TRUE(policy->TryShowInterstitial(P::OnCommitEnd));
    double closedAt = 0;
    // Each frame is checked so that the close is caught to within a frame: it is taken as the
    // first one on which a further show is refused after the single SDK call. A closedAt of 0
    // means not seen yet and makes the assertion below fail.
    for (int frame = 0; frame < 100 && closedAt == 0; ++frame) {
        Advance(kFrameMs);
        if (!policy->CanShowInterstitial(P::OnCommitEnd) && sdk.CountCalls("ShowInterstitial", kInterstitialId) == 1)
            closedAt = engine::Time::time();
    }
    ASSERT_GT(closedAt, 0);
    // The next advert has to be ready first, or the refusal below could come from a missing advert
    // instead of the cooldown.
    Advance(3000);  // reloaded
    while (engine::Time::time() + 0.1 < closedAt + 60) Frames(1, 0.1f);
    // The loop stops as soon as another 0.1 s would reach the end, so between 59.9 and 60 s have
    // passed here. The 0.2 s frame that follows takes it to between 60.1 and 60.2 s, just past the
    // cooldown.
    EXPECT_FALSE(policy->CanShowInterstitial(P::OnCommitEnd)) << engine::Time::time() - closedAt;
    Frames(1, 0.2f);
    EXPECT_TRUE(policy->CanShowInterstitial(P::OnCommitEnd)) << engine::Time::time() - closedAt;

    // Drops the skip left by the first interstitial; without this the attempt on the next line
    // would be skipped instead of shown.
    policy->BanInterstitialOnce();
    ASSERT_TRUE(policy->TryShowInterstitial(P::OnCommitEnd));
    Advance(500);
    EXPECT_FALSE(policy->CanShowInterstitial(P::OnCommitEnd)) << "in cooldown again";
    // The old policy goes first. A plain assignment would build the new one while the old one
    // still lives, and a policy empties the global lobby hooks when it is destroyed.
    policy.reset();
    policy = NewPolicy();
    Advance(3000);
    EXPECT_TRUE(policy->CanShowInterstitial(P::OnCommitEnd)) << "a new run has no cooldown";
}

// One recorded payment closes the interstitial gates only; videos that the player chooses to watch
// stay available.
TEST_F(AdsPolicyTest, APayerGetsRewardedVideosButNoInterstitial) {
    Account()->RevenueCount(1);
    EXPECT_FALSE(policy->CanShowInterstitial(P::OnCommitEnd));
    EXPECT_FALSE(policy->TryShowInterstitial(P::OnCommitEnd));
    EXPECT_TRUE(policy->CanShowRewardVideo(P::InShopWatchAds));
}

TEST_F(AdsPolicyTest, AReturnFromTheBackgroundShowsOneInterstitialUnlessAReasonWasRegistered) {
    CloseInterstitialShows();
    GamePauseManager pause;
    pause.OnAppPause(true);
    pause.OnAppPause(false);
    Advance(2500);
    EXPECT_EQ(sdk.CountCalls("ShowInterstitial", kInterstitialId), 1);

    // The interstitial shown above left a skip behind. It is dropped here so that the registered
    // Pay reason is what keeps the count at 1, not the skip.
    policy->BanInterstitialOnce();
    pause.RegisterPauseReason(GamePauseManager::PauseReasonMask::Pay);
    pause.OnAppPause(true);
    pause.OnAppPause(false);
    Advance(2500);
    EXPECT_EQ(sdk.CountCalls("ShowInterstitial", kInterstitialId), 1);
}

// The row has two sources, the game's tables and the server, and whichever arrives last wins: the
// cap goes from 2 to 7 with the server's reply and back to 2 when the tables are loaded after it.
TEST_F(AdsPolicyTest, TheServerConfigurationReplacesTheRowOnlyWhenItComesLater) {
    Server().SetClientConfig("", R"({"ad/config":{"id":1,"VAdsShopMax":7},"ad/global":{"Admob":10}})");
    MirelSDK::TimerManager::Instance()->StartRoutine(policy->GameStartLoad(0, 1));
    ASSERT_TRUE(Until([&] { return policy->GetAdsConfig()->VAdsShopMax == 7; }));
    EXPECT_EQ(Mirelkit::AdConfig::Instance().GetAdWeightByPluginName("Admob"), 10);
    // The global part is also kept on the device as the text that came, so it can be read back
    // without a request.
    EXPECT_EQ(MirelSDK::Utils::ReadFromLocal("ad/global", ""), R"({"Admob":10})");

    policy->OnGameResReady();
    EXPECT_EQ(policy->GetAdsConfig()->VAdsShopMax, 2) << "the later one wins";
}

TEST_F(AdsPolicyTest, TheServerRewardFollowsTheLastVideoAndIsReported) {
    ASSERT_TRUE(Watch(P::InShopWatchAds));
    // The argument does not decide the reward. The last video was the shop's, so the server is
    // asked for SHOP_AD although the voting placement is passed.
    policy->GetWatchVideoServerReward(P::VotingAds);
    ASSERT_TRUE(Until([&] { return !UISeam::Recorder().RewardPanels().empty(); }));
    const auto requests = Received<CEventReward>();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].event_type(), SHOP_AD);

    ASSERT_TRUE(Until([&] {
        for (const auto& change : ReceivedItemChanges())
            if (change.reason() == BiEventHome::ITEM_CHANGE_REASON_ADS) return true;
        return false;
    }));
    for (const auto& change : ReceivedItemChanges()) {
        if (change.reason() != BiEventHome::ITEM_CHANGE_REASON_ADS) continue;
        EXPECT_EQ(change.amount(), 100);
        // The report carries the amount owned before the gain: if the player holds 350 after
        // receiving 100, current is 250.
        EXPECT_EQ(static_cast<int64_t>(change.current()), game.User().getRes(1002) - 100);
    }

    // The debug placement has no server reward and is now the last one watched, so asking with the
    // shop's placement sends nothing and the request count stays at 1.
    ASSERT_TRUE(Watch(P::ClickDebugButton));
    policy->GetWatchVideoServerReward(P::InShopWatchAds);
    // Gives a request sent by mistake the time to arrive before the count is checked.
    Play(1);
    EXPECT_EQ(Received<CEventReward>().size(), 1u) << "no reward for that placement";
}

TEST_F(AdsPolicyTest, AFailedServerRewardShowsTheFailureBox) {
    localserver::ReplyScript refused;
    refused.errnoCode = ErrorCode::UNKNOWN_ERROR;
    Server().Script("CEventReward", refused);
    ASSERT_TRUE(Watch(P::VotingAds));
    policy->GetWatchVideoServerReward(P::VotingAds);
    ASSERT_TRUE(Until([&] { return !UISeam::Recorder().MsgBoxes().empty(); }));
    const auto& box = UISeam::Recorder().MsgBoxes().front();
    EXPECT_EQ(box.title, "&key.UI_POPUP_FAILED_Title");
    EXPECT_EQ(box.content, "&key.UI_POPUP_REWARDS_FAILED_Content");
    EXPECT_EQ(box.sureBtnTxt, "&key.UI_BUTTON_OK");
    EXPECT_TRUE(box.showBtnClose);
    EXPECT_TRUE(box.canBackClose);
    EXPECT_EQ(Received<CEventReward>().front().event_type(), RATING_AD);
}

}  // namespace

namespace {

// Builds goods whose item is marked as obtainable by advert; without that mark CanGotByWatchAds
// refuses it.
std::shared_ptr<Goods> AdGoods(uint32_t itemId, uint32_t itemType) {
    auto item = std::make_shared<Item>();
    item->set_item_id(itemId);
    item->set_item_type(itemType);
    item->set_item_ads(1);
    return std::make_shared<Goods>(item);
}

// Free items are counted per item type and not per item, in a preference named after the type.
// Each finished video adds 1 and opens a result window, so type 1 with its limit of 2 is refused
// after the second.
TEST_F(AdsPolicyTest, AFreeItemIsOfferedAsOftenAsItsTypeAllowsPerResetPeriod) {
    const auto sofa = AdGoods(100, 1);  // Item_AdsTimes 2
    const auto unlisted = AdGoods(101, 99);
    EXPECT_TRUE(policy->CanGotByWatchAds(sofa));
    policy->OnItemShortWatchAdsFinished(sofa, 0, 7);
    EXPECT_TRUE(policy->CanGotByWatchAds(sofa));
    policy->OnItemShortWatchAdsFinished(sofa, 0, 7);
    EXPECT_EQ(engine::Prefs::GetInt("ads_item_type_1_counter"), 2);
    EXPECT_FALSE(policy->CanGotByWatchAds(sofa));

    // A count of 50 does not matter here, as there is no row to hold a limit for type 99.
    engine::Prefs::SetInt("ads_item_type_99_counter", 50);
    EXPECT_TRUE(policy->CanGotByWatchAds(unlisted)) << "a type without a row is always offered";
    auto notForAds = std::make_shared<Item>();
    notForAds->set_item_type(1);
    EXPECT_FALSE(policy->CanGotByWatchAds(std::make_shared<Goods>(notForAds)));

    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].itemId, 100);
    EXPECT_FALSE(results[0].showAmont);
    EXPECT_TRUE(results[0].showVidoSign);
    EXPECT_EQ(results[0].title, "&key.UI_VADSFREEITEM_POPUP_Title");
    EXPECT_EQ(results[0].content, "&key.UI_VADSFREETIMESSUCCEED_POPUP_Content");

    policy->OnLackResAndNotWannaBuy(unlisted, 0, 7);
    EXPECT_TRUE(offers.empty()) << "room 0 offers nothing";
}

TEST_F(AdsPolicyTest, MoreCopiesAreOfferedWithTheirCountAndGrantedByTheServer) {
    ShopMonetisation::Get().OnBuyItemSuccess(100);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].pos, P::AfterPurchaseAds);
    EXPECT_EQ(offers[0].itemId, 100);
    EXPECT_EQ(offers[0].texts,
              (std::vector<std::string>{"&key.UI_VADSMORETIMES_POPUP_Title", "&key.UI_VADSMORETIMES_POPUP_Content",
                                        "", "&key.UI_VADSMORETIMES_POPUP_BUTTON"}))
        << "without the locale table the keys stand, formatted with 2";

    // Calling onFinished stands for a video watched to the end. It only sends the request; the
    // result window and the store refresh wait for the server's reply.
    offers[0].onFinished();
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    ASSERT_EQ(Received<CBuyItemAd>().size(), 1u);
    EXPECT_EQ(Received<CBuyItemAd>()[0].item_id(), 100u);
    EXPECT_TRUE(results[0].showAmont);
    EXPECT_FALSE(results[0].showVidoSign);
    EXPECT_EQ(results[0].title, "&key.UI_VADSMORETIMES_POPUP_Title");
    EXPECT_EQ(storeRefreshes, (std::vector<int32_t>{100}));

    localserver::ReplyScript refused;
    refused.errnoCode = ErrorCode::UNKNOWN_ERROR;
    Server().Script("CBuyItemAd", refused);
    offers[0].onFinished();
    // Waiting for the second request shows that it was sent, and the extra second lets the refusal
    // come back before the absence of a window is checked.
    ASSERT_TRUE(Until([&] { return Received<CBuyItemAd>().size() == 2; }));
    Play(1);
    EXPECT_EQ(results.size(), 1u) << "a refusal opens no window";
    EXPECT_EQ(storeRefreshes.size(), 1u);
}

TEST_F(AdsPolicyTest, TheAfterPurchaseOfferFollowsItsCap) {
    engine::Prefs::SetInt("ads_counter_AfterPurchaseAds", 0);
    // Called for its side effect: the day's first check clears the counters, so the 2 below has to
    // be stored after it or the purchase would find a fresh count.
    policy->CanShowRewardVideo(P::AfterPurchaseAds);  // the day's first check
    engine::Prefs::SetInt("ads_counter_AfterPurchaseAds", 2);
    ShopMonetisation::Get().OnBuyItemSuccess(100);
    EXPECT_TRUE(offers.empty());
}

}  // namespace

// The lobby reaches the policy through global function hooks and not by a direct call. The test
// goes through them in the lobby's order: open, ask, play the video, then claim the reward from
// the server.
TEST_F(AdsPolicyTest, TheLobbyHooksOpenThePolicyAndRunTheDailyAwardVideoAndItsServerReward) {
    GlobalHooks& hooks = Global::Hooks();
    policy->Open = false;
    EXPECT_FALSE(hooks.canShowDailyAwardVideo()) << "nothing before the lobby has opened";
    hooks.openAds();
    EXPECT_TRUE(policy->Open);
    EXPECT_TRUE(hooks.canShowDailyAwardVideo());

    int watched = 0;
    NextVideo(true);
    ASSERT_TRUE(hooks.tryShowDailyAwardVideo([&] { ++watched; }));
    Advance(2500);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(Counter("DailyAwardAds"), 1);

    std::vector<bool> granted;
    hooks.getDailyAwardVideoReward([&](bool success) { granted.push_back(success); });
    ASSERT_TRUE(Until([&] { return !granted.empty(); }));
    EXPECT_EQ(Received<CDailyAdReward>().size(), 1u);
    EXPECT_EQ(granted, (std::vector<bool>{true}));
    // The connection is cut on this request, so no reply comes at all. The callback still has to
    // run, with false, or its caller would wait for ever.
    DropConnections("CDailyAdReward");
    hooks.getDailyAwardVideoReward([&](bool success) { granted.push_back(success); });
    ASSERT_TRUE(Until([&] { return granted.size() == 2; }));
    EXPECT_EQ(granted, (std::vector<bool>{true, false})) << "a failed request is no reward";

    // The hooks call into the policy, so its destruction has to empty them. The expression is true
    // if even one of the three is still set.
    policy.reset();
    EXPECT_FALSE(hooks.openAds || hooks.canShowDailyAwardVideo || hooks.getDailyAwardVideoReward);
}
