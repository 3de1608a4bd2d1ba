/*
 * These tests open the mail window over the fixture's local server and check what it shows, asks
 * for and reports. A test builds a mail, opens it either straight through the window manager or by
 * clicking its inbox row, then reads the scene objects, the stored read state, the queued
 * analytics events and the server's request log. The inbox route finds the row by mail id, so the
 * mail must be put in the client's cache first. Direct opening hands the window its own copy of
 * the mail and needs no cached one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/cache/CachedEmail.h"
#include "game/commands/ServerCMD.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "screens/mail/UIPersonalEmailController.h"
#include "screens/personal/ProfileScreensFixture.h"
#include "screens/personal/UIPersonalController.h"
#include "support/ScriptedPlayer.h"
#include "ui/lobby/UIRewardManager.h"
#include "ui/widgets/LinkImageText.h"

namespace {

using testsupport::ScriptedPlayer;

using MailWindow = UIPersonalEmailController;
using Layout = MailWindow::MailShowType;
using localserver::MailService;

class MailWindowTest : public ProfileScreensFixture {
protected:
    // The panel queue lives for the run: a test that ends with panels still queued leaves them behind.
    MailWindowTest() { UIRewardManager::Instance() = UIRewardManager(); }

    std::string Picture(const std::string& name) { return session.Server().Pictures().AddressOf(name); }
    // Without an argument the mail keeps the rich info the service gave it; a non-empty argument
    // replaces that text whole.
    Mail Rating(const std::string& richInfo = "") {
        Mail mail = MailService::RatingResultMail("rating", Picture("rating"));
        if (!richInfo.empty()) mail.mutable_mail_info()->set_rich_info(richInfo);
        return mail;
    }
    // A mail of two rewards (10 gems, 200 cash) with a message and no picture.
    static Mail TwoRewards() {
        Mail mail;
        mail.set_mail_id("gift");
        mail.mutable_mail_info()->set_title("A gift");
        mail.mutable_mail_info()->set_message("For you.");
        // The order counts: gems (1003) come before cash (1002), and the claim test expects the
        // reward panels in the same order.
        for (const auto& [id, value] : std::vector<std::pair<uint32_t, uint32_t>>{{1003, 10}, {1002, 200}}) {
            Mail::Reward& reward = *mail.add_rewards();
            reward.set_reward_type("cur");
            reward.set_reward_id(id);
            reward.set_reward_value(value);
        }
        return mail;
    }
    static engine::Ref<MailWindow> Open(const Mail& mail) {
        return Manager()
            .OpenWindow(MailWindow::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Email,
                        UIWindowArgs::Of(std::make_shared<Mail>(mail)))
            .As<MailWindow>();
    }
    static void Close() {
        Manager().CloseWindow(MailWindow::kWindowName, true);
    }
    // Gives the index of the first active layout, to be compared with the enum cast to int: Type3
    // alone active gives 2. With none active it gives -1, which matches no layout.
    static int ShownLayout(const MailWindow& window) {
        const std::vector<engine::Ref<engine::SceneObject>> layouts{window.Type1, window.Type2, window.Type3, window.Type4};
        for (size_t index = 0; index < layouts.size(); ++index)
            if (Shown(layouts[index])) return static_cast<int>(index);
        return -1;
    }
    // Looks only inside Type4, the layout of a rating mail; parts of a Type3 mail are reached by
    // ClaimButton.
    static engine::Ref<engine::SceneObject> Part(const MailWindow& window, const std::string& path) {
        return window.FindObj("Type4/ScrollView/Viewport/UpObj/" + path);
    }
    // The result stays 0 unless the lookup finds an entry, so a mail that was never opened and a
    // stored 0 read alike.
    static int MailState(const std::string& mailId) {
        int32_t state = 0;
        MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->MailData().MailState().TryGetValue(mailId, state);
        return state;
    }
    // The claim button of the open profile's mail, reached through the profile's inbox row.
    engine::Ref<MailWindow> OpenFromInbox(const std::string& mailId) {
        // These checks are EXPECT because the fatal ASSERT macros return void and cannot be used
        // in a method that returns a window.
        EXPECT_TRUE(engine::EventSystem::Click(bottom->BtnOwn));
        const auto profile = Manager().GetOpenedWindow<UIPersonalController>();
        EXPECT_TRUE(engine::EventSystem::Click(profile->BtnEmail));
        // The row is looked up one frame after the email tab is clicked. No frame runs after the
        // row's own click, so callers see the window as it is at the moment of opening.
        Frames(1);
        EXPECT_TRUE(engine::EventSystem::Click(profile->FindObj("EmailScrollView/EmailGrid/" + mailId)));
        return Manager().GetOpenedWindow<MailWindow>();
    }
    // The button carries the mail's id as its object name. The path is fixed to Type3, so this
    // suits a mail with rewards and a message but no picture.
    static engine::Ref<engine::SceneObject> ClaimButton(const MailWindow& window) {
        return window.FindObj("Type3/ScrollView/Viewport/UpObj/" + window._mail->mail_id());
    }
    // Shown comes first because it is false for a null button, which keeps the component lookup
    // from touching one.
    static bool Enabled(const engine::Ref<engine::SceneObject>& button) {
        return Shown(button) && button->GetComponent<engine::Button>()->Interactable();
    }
    // A panel that is still registered but has mIsOpen false counts as no panel, so tests can wait
    // on this for both appearance and closing.
    static engine::Ref<UIPublicRewardPanelController> Panel() {
        const auto panel = Manager().GetOpenedWindow<UIPublicRewardPanelController>();
        return panel && panel->mIsOpen ? panel : engine::Ref<UIPublicRewardPanelController>();
    }
    // Keeps the order of the server's log and covers the whole session. Comparing the full list
    // therefore also proves that no extra claim or reward request was sent.
    std::vector<std::string> MailRequests() {
        std::vector<std::string> types;
        for (const auto& call : session.Server().Requests())
            if (call.typeName == "CClaimMail" || call.typeName == "CEmailReward") types.push_back(call.typeName);
        return types;
    }
};

TEST_F(MailWindowTest, TheTemplateHoldsEveryPathTheWindowLooksUp) {
    std::vector<std::string> paths{"Bg/DateText/EmailTitle", "BG2", "AwardItem/AwardType", "AwardItem/AwardValue"};
    const std::vector<std::pair<std::string, std::vector<std::string>>> layouts{
        {"Type1", {"ImagePic", "Loading", "DearText", "AwardGrid", "BtnGo"}},
        {"Type2", {"ImagePic", "Loading", "DearText"}},
        {"Type3", {"DearText", "AwardGrid", "BtnGo"}},
        {"Type4",
         {"ImagePic", "Loading", "DearText", "Result/Result/ResultValue", "Result/Heart/HeartContainer", "Reward/Reward",
          "Reward/AwardGrid/AwardItem4/AwardType", "Reward/AwardGrid/AwardItem4/Reward/Cash",
          "Reward/AwardGrid/AwardItem4/Reward/CashValue", "Reward/AwardGrid/AwardItem4/Loading",
          "Reward/AwardGrid/AwardItem5/Loading", "AwardGrid", "BtnGo"}}};
    // Joins each layout with its parts: "Type2" and "DearText" become
    // "Type2/ScrollView/Viewport/UpObj/DearText".
    for (const auto& [layout, parts] : layouts)
        for (const std::string& part : parts) paths.push_back(layout + "/ScrollView/Viewport/UpObj/" + part);
    ExpectTemplateHolds(MailWindow::kWindowName, paths);
}

TEST_F(MailWindowTest, TheLayoutFollowsPictureMessageRewardsAndRichInfo) {
    struct Case {
        bool image, message, rewards, rich;
        Layout layout;
    };
    // A picture with rich info gives Type4 even without message or rewards. A picture with a
    // message gives Type1 with rewards and Type2 without. The remaining rows fall to Type3, among
    // them rich info without a picture and a picture with rewards but no message.
    const std::vector<Case> cases{
        {true, false, false, true, Layout::Type4},  {true, true, true, false, Layout::Type1},
        {false, true, true, false, Layout::Type3},  {false, false, false, true, Layout::Type3},
        {true, false, true, false, Layout::Type3},  {true, true, false, false, Layout::Type2},
    };
    for (const Case& c : cases) {
        // The base mail has message and rewards but no picture or rich info, so two flags take
        // parts away and two add them.
        Mail mail = TwoRewards();
        if (!c.rewards) mail.clear_rewards();
        if (!c.message) mail.mutable_mail_info()->clear_message();
        if (c.image) mail.set_img_url(Picture("picture"));
        if (c.rich) mail.mutable_mail_info()->set_rich_info(R"({"score":"4"})");
        const auto window = Open(mail);
        ASSERT_TRUE(window);
        // On failure the flags print as digits in the order image, message, rewards, rich; the
        // first row reads 1001.
        EXPECT_EQ(ShownLayout(*window), static_cast<int>(c.layout))
            << c.image << c.message << c.rewards << c.rich;
        EXPECT_EQ(TextAt(window->Bg, "DateText/EmailTitle"), "A gift");
        Close();
        Frames(1);
    }
}

TEST_F(MailWindowTest, ARatingResultShowsItsScoreHeartsAndStarRewards) {
    struct Case {
        std::string richInfo;
        std::string score;
        bool four, five, caption;
    };
    // These are JSON members without the outer braces, so the cases can join them to a score in
    // one object.
    const std::string four = R"("rewards4":[{"rewardType":0,"rewardId":1003,"rewardNum":5}])";
    const std::string five = R"("rewards5":[{"rewardType":0,"rewardId":1002,"rewardNum":80}])";
    // The score shows at most two decimals and no padding: 3.14159 gives 3.14 and 4 stays 4. 2.125
    // lies exactly halfway between 2.12 and 2.13 and must give 2.12. The caption is expected as
    // soon as either star reward is present.
    const std::vector<Case> cases{
        {R"({"score":"3.14159",)" + four + "," + five + "}", "3.14", true, true, true},
        {R"({"score":"4",)" + five + "}", "4", false, true, true},
        {R"({"score":"2.125"})", "2.12", false, false, false},
    };
    for (const Case& c : cases) {
        const auto window = Open(Rating(c.richInfo));
        ASSERT_EQ(ShownLayout(*window), static_cast<int>(Layout::Type4));
        EXPECT_EQ(TextAt(window->GetSceneObject(), "Type4/ScrollView/Viewport/UpObj/Result/Result/ResultValue"), c.score);
        EXPECT_EQ(Shown(Part(*window, "Reward/AwardGrid/AwardItem4")), c.four) << c.richInfo;
        EXPECT_EQ(Shown(Part(*window, "Reward/AwardGrid/AwardItem5")), c.five) << c.richInfo;
        EXPECT_EQ(Shown(Part(*window, "Reward/Reward")), c.caption) << c.richInfo;
        Close();
        Frames(1);
    }
    const auto window = Open(Rating(R"({"score":"4",)" + five + "}"));
    EXPECT_EQ(TextAt(window->GetSceneObject(), "Type4/ScrollView/Viewport/UpObj/Reward/AwardGrid/AwardItem5/Reward/CashValue"),
              "80");
    const auto hearts = Part(*window, "Result/Heart/HeartContainer")->GetTransform();
    const auto fill = [&](int heart) {
        return hearts->GetChild(heart)->GetSceneObject()->GetComponent<engine::Image>()->FillAmount();
    };
    // Children count from 0, so a score of 4 fills indexes 0 to 3 and leaves index 4 empty.
    EXPECT_EQ(fill(3), 1);
    EXPECT_EQ(fill(4), 0) << "four whole hearts";
    const auto message = Part(*window, "DearText")->GetComponent<LinkImageText>();
    EXPECT_EQ(message->Hrefs(), (std::vector<LinkImageText::HrefInfo>{{"votes", "See the votes"}}));
}

// The fault mended: a score that is no number (or rich info that is no JSON) leaves the score and hearts
// out, and the mail can still be claimed and is marked read.
TEST_F(MailWindowTest, AScoreThatIsNoNumberLeavesTheRestOfTheMailWorking) {
    // The first text parses but holds no numeric score; the second fails at parsing already. Both
    // must end in the same state.
    for (const char* richInfo : {R"({"score":"abc"})", "not json"}) {
        // The window gets its own copy below; the cached mail is needed because the claim status
        // is checked there.
        CacheServerMails({Rating(richInfo)});
        const auto window = Open(Rating(richInfo));
        EXPECT_EQ(TextAt(window->GetSceneObject(), "Type4/ScrollView/Viewport/UpObj/Result/Result/ResultValue"), "");
        const auto hearts = Part(*window, "Result/Heart/HeartContainer")->GetTransform();
        EXPECT_EQ(hearts->GetChild(0)->GetSceneObject()->GetComponent<engine::Image>()->FillAmount(), 1) << "untouched";
        EXPECT_TRUE(Shown(Part(*window, "rating"))) << "the claim button, named by the mail id";
        EXPECT_EQ(window->_awards.size(), 1u);
        // Being read and being claimed are separate records: opening sets this state to 1 while
        // the cached mail's status must not become CLAIMED.
        EXPECT_EQ(MailState("rating"), 1);
        EXPECT_NE((*CachedEmail::Instance().DicMail().Find("rating"))->mail_status(), Mail::CLAIMED)
            << "a mail with rewards is claimed only by its claim";
        Close();
        Frames(1);
        // Storage outlasts the window, so without this removal the second pass would find the 1
        // left by the first and its read check would prove nothing.
        MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->MailData().MailState().Remove("rating");
    }
}

TEST_F(MailWindowTest, OnlyTheFirstOpeningQueuesTheStarRewardsItemChangesAndAClaimedMailHasNoButton) {
    // Owning three of item 40001 gives the item change below a known starting count.
    UseBag(300, {{40001, 3}});
    Open(Rating());
    const std::vector<BiEventHome::ItemChange> changes = ItemChanges();
    // Fatal, because the checks below index both entries.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].item(), BiEventHome::ITEM_GEM);
    EXPECT_EQ(changes[0].amount(), 5);
    // The reward is one item: the amount is 5 x 1 = 5, while the balance before it is 3 - 1 = 2.
    EXPECT_EQ(changes[1].amount(), 5) << "five times the item count";
    EXPECT_EQ(changes[1].current(), 2u) << "owned 3, less the reward";
    EXPECT_EQ(changes[1].decor_id(), 40001u);
    EXPECT_EQ(changes[1].data1(), "3.14159");
    EXPECT_EQ(changes[1].data2(), "Your design was rated");
    Close();
    Frames(1);

    Mail claimed = Rating();
    claimed.set_mail_status(Mail::CLAIMED);
    const auto again = Open(claimed);
    // ItemChanges gathers everything since the fixture was set up, so a total still at 2 means
    // this opening added nothing.
    EXPECT_EQ(ItemChanges().size(), 2u) << "the second opening queues none";
    EXPECT_FALSE(Shown(Part(*again, "rating")));
    // A claimed mail still lists its reward; only the button is gone.
    EXPECT_EQ(again->_awards.size(), 1u);
}

TEST_F(MailWindowTest, ClaimingATwoRewardMailSendsBothRequestsShowsTwoPanelsAndRebuildsTheInbox) {
    // Finishes the guides that come earlier in the fixture's order, so that the claim guide can be
    // the one to show.
    for (const int id : {8300, 8405, 8410}) guide.SetGuideFinish(id);
    UseBag(300);
    // Read after UseBag, which hands the client a new bag; an earlier reading might not be the
    // balance the claim starts from.
    const int64_t gems = game.User().Gem();
    CacheServerMails({TwoRewards()});
    const auto window = OpenFromInbox("gift");
    ASSERT_TRUE(window);
    EXPECT_EQ(ShownLayout(*window), static_cast<int>(Layout::Type3));
    EXPECT_EQ(guide.IsShowingGuideId(), 0);
    Frames(1);
    EXPECT_EQ(guide.IsShowingGuideId(), MailWindow::kClaimGuide) << "one frame after opening";
    EXPECT_EQ(MailState("gift"), 1);
    EXPECT_EQ((*CachedEmail::Instance().DicMail().Find("gift"))->mail_status(), Mail::SENT) << "until claimed";

    const auto button = ClaimButton(*window);
    ASSERT_TRUE(Enabled(button));
    ASSERT_TRUE(ScriptedPlayer::TapNow(button));
    ASSERT_TRUE(PlayUntil([&] { return Panel() != nullptr; }));
    EXPECT_EQ(MailRequests(), (std::vector<std::string>{"CClaimMail", "CEmailReward"}));
    EXPECT_FALSE(Shown(button));
    EXPECT_EQ(Panel()->_uiAwardItem->Award().id, 1003);
    ASSERT_TRUE(engine::EventSystem::Click(Panel()->BtnSure));
    // Between the two panels there may be none open, so the condition tests Panel() before reading
    // its award.
    ASSERT_TRUE(PlayUntil([&] { return Panel() && Panel()->_uiAwardItem->Award().id == 1002; }));
    ASSERT_TRUE(engine::EventSystem::Click(Panel()->BtnSure));
    ASSERT_TRUE(PlayUntil([&] { return guide.IsShowingGuideId() == 0 && !Panel(); }));
    EXPECT_NE(std::find(guide._listGuideId.begin(), guide._listGuideId.end(), MailWindow::kLobbyGuide),
              guide._listGuideId.end()) << "offered on the lobby tab after the last panel";

    const std::vector<int> types = GameEventTypes();
    const auto claim = std::find(types.begin(), types.end(), BiEventHome::GAME_EVENT_FUNNEL_CLAIM_REWARD);
    ASSERT_NE(claim, types.end());
    // The search starts at the claim event, so it passes only if the panel event was queued after
    // it.
    EXPECT_NE(std::find(claim, types.end(), BiEventHome::GAME_EVENT_FUNNEL_POP_REWARD_PANEL), types.end());
    EXPECT_EQ(game.User().Gem(), gems + 10);
    const auto profile = Manager().GetOpenedWindow<UIPersonalController>();
    EXPECT_EQ(profile->EmailGrid->GetTransform()->ChildCount(), 0) << "the inbox rebuilt without the mail";
    EXPECT_TRUE(Shown(profile->NoneText));
    EXPECT_FALSE(Shown(profile->EmailRedSpot));
    EXPECT_FALSE(Shown(bottom->RedSpot));
}

// The fault mended: opening a mail with rewards leaves it claimable until a claim succeeds.
TEST_F(MailWindowTest, ARewardMailOpenedBeforeIsStillClaimableAndTheBadgeGoesAtTheFirstOpening) {
    UseBag(300);
    // Taken before both openings, so the final rise of 50 covers everything the openings and the
    // claim did to the cash.
    const int64_t cash = game.User().Cash();
    CacheServerMails({Rating()});
    ASSERT_TRUE(Shown(bottom->RedSpot));
    auto window = OpenFromInbox("rating");
    ASSERT_TRUE(window);
    EXPECT_EQ(ShownLayout(*window), static_cast<int>(Layout::Type4));
    EXPECT_TRUE(Shown(Part(*window, "rating")));
    EXPECT_EQ((*CachedEmail::Instance().DicMail().Find("rating"))->mail_status(), Mail::SENT);
    EXPECT_FALSE(Shown(bottom->RedSpot)) << "read at opening";
    Close();
    Frames(1);

    window = OpenFromInbox("rating");
    ASSERT_TRUE(window);
    // A rating mail opens in Type4, so its button is found through Part rather than ClaimButton.
    const auto button = Part(*window, "rating");
    ASSERT_TRUE(Enabled(button)) << "the second opening still offers the claim";
    ASSERT_TRUE(engine::EventSystem::Click(button));
    ASSERT_TRUE(PlayUntil([&] { return Panel() != nullptr; }));
    EXPECT_EQ(MailRequests(), (std::vector<std::string>{"CClaimMail", "CEmailReward"}));
    EXPECT_EQ(game.User().Cash(), cash + 50);
}

// The fault mended: a retry after a failed reward asks only for the reward; the server credits once.
TEST_F(MailWindowTest, AFailedRewardBringsTheButtonBackAndTheRetryAsksOnlyForTheReward) {
    UseBag(300);
    const int64_t gems = game.User().Gem();
    CacheServerMails({TwoRewards()});
    const auto window = OpenFromInbox("gift");
    const auto button = ClaimButton(*window);
    // Only the reward request is scripted to fail; the claim before it goes through, which is the
    // half-done state the retry must pick up from.
    session.Server().Script("CEmailReward", {.errnoCode = 32});
    ASSERT_TRUE(ScriptedPlayer::TapNow(button));
    // The button is disabled within the tap itself, so a second tap cannot send another request
    // while the first is pending.
    EXPECT_FALSE(button->GetComponent<engine::Button>()->Interactable());
    ASSERT_TRUE(PlayUntil([&] { return Enabled(button); }));
    EXPECT_EQ(MailRequests(), (std::vector<std::string>{"CClaimMail", "CEmailReward"}));
    EXPECT_FALSE(Panel());

    session.Server().ClearScript("CEmailReward");
    ASSERT_TRUE(ScriptedPlayer::TapNow(button));
    ASSERT_TRUE(PlayUntil([&] { return Panel() != nullptr; }));
    // The log still holds the first attempt's two requests; the retry added just the last one.
    EXPECT_EQ(MailRequests(), (std::vector<std::string>{"CClaimMail", "CEmailReward", "CEmailReward"}));
    EXPECT_EQ(game.User().Gem(), gems + 10);
    EXPECT_EQ(session.Server().Bags().BagOf(player).gem(), static_cast<uint32_t>(gems + 10)) << "credited once";
}

TEST_F(MailWindowTest, ARewardAboveTheReplysBalanceReportsNothingHeldBefore) {
    CacheServerMails({TwoRewards()});
    const auto window = OpenFromInbox("gift");
    // The scripted bag holds less than the rewards: 3 gems against 10 and 5 cash against 200. The
    // balance before each is reported as 0, since 3 - 10 would be negative and the field is
    // unsigned.
    auto reply = std::make_shared<SEmailReward>();
    reply->mutable_bag()->set_gem(3);
    reply->mutable_bag()->set_cash(5);
    session.Server().Script("CEmailReward", {.reply = reply});
    ASSERT_TRUE(ScriptedPlayer::TapNow(ClaimButton(*window)));
    ASSERT_TRUE(PlayUntil([&] { return Panel() != nullptr; }));
    std::vector<uint64_t> before;
    for (const auto& change : ItemChanges())
        if (change.reason() == BiEventHome::ITEM_CHANGE_REASON_GM_LETTER) before.push_back(change.current());
    EXPECT_EQ(before, (std::vector<uint64_t>{0, 0}));
}

TEST_F(MailWindowTest, AFailedClaimReEnablesTheButtonAndAsksForNoReward) {
    CacheServerMails({TwoRewards()});
    const auto window = OpenFromInbox("gift");
    const auto button = ClaimButton(*window);
    session.Server().Script("CClaimMail", {.errnoCode = 32});
    ASSERT_TRUE(ScriptedPlayer::TapNow(button));
    ASSERT_TRUE(PlayUntil([&] { return Enabled(button); }));
    // Extra frames give a reward request time to reach the log, so its absence below means
    // something.
    Frames(5);
    EXPECT_EQ(MailRequests(), (std::vector<std::string>{"CClaimMail"}));
    EXPECT_EQ((*CachedEmail::Instance().DicMail().Find("gift"))->mail_status(), Mail::SENT);
}

}  // namespace
