/*
 * Tests the mail commands against the local server's mail box, plus a few commands for discounts,
 * debugging, activities and server errors. Mail commands are given a recall that turns the answer
 * into text and appends it to one list on the fixture; a test waits until that list has reached a
 * certain length and then reads it. The mail cache and the player's cash show what a command
 * changed on success and on failure.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "MailService.h"
#include "assets/version/VersionManager.h"
#include "game/cache/CachedEmail.h"
#include "game/commands/ServerCMD.h"

namespace {

// Builds a mail with a single currency reward. Its status is left unset, so a later CLAIMED can
// only come from the code under test.
Mail MailOf(const std::string& id, const std::string& title, uint32_t gems) {
    Mail mail;
    mail.set_mail_id(id);
    mail.mutable_mail_info()->set_title(title);
    Mail::Reward& reward = *mail.add_rewards();
    reward.set_reward_type("cur");
    reward.set_reward_id(1003);
    reward.set_reward_value(gems);
    return mail;
}

// The mail commands against the local server's mail box; each answer is recorded as text.
class MailCommandsTest : public GameTest {
protected:
    // An empty any reads "null" and a false flag reads "false", so a test can tell the two apart;
    // the failed claim below depends on it.
    static std::string Text(const std::any& data) {
        if (!data.has_value()) return "null";
        if (const bool* flag = std::any_cast<bool>(&data)) return *flag ? "true" : "false";
        if (const auto* mails = std::any_cast<ServerCMD::MailList>(&data))
            return std::to_string(mails->size()) + " mails";
        return "value";
    }
    ServerCMD::Recall Recording() {
        return [this](const std::any& data) { answers.push_back(Text(data)); };
    }
    // count is the total since the test began, not the number of new answers, so each further step
    // waits for one more.
    bool AwaitAnswers(size_t count) {
        return Until([&] { return answers.size() >= count; });
    }

    std::vector<std::string> answers;
};

}  // namespace

TEST_F(MailCommandsTest, TheCacheKeepsTheFirstOfEqualIdsWhileTheDispatchedListIsTheReplys) {
    // Two mails share the id m1. The dispatched list keeps all three, while the cache holds two,
    // with the title "first" under m1.
    Server().Mails().SetMails(player,
                              {MailOf("m1", "first", 1), MailOf("m1", "second", 2), MailOf("m2", "", 3)});
    ServerCMD::GetEmailList(Recording());
    ASSERT_TRUE(AwaitAnswers(1));
    EXPECT_EQ(answers, std::vector<std::string>{"3 mails"});
    CachedEmail& cache = CachedEmail::Instance();
    EXPECT_EQ(cache.DicMail().Keys(), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ((*cache.DicMail().Find("m1"))->mail_info().title(), "first");
    EXPECT_EQ(UISeam::Recorder().EmailRedSpots().size(), 1u);

    cache.SetMailReaded("unknown");
    EXPECT_EQ(UISeam::Recorder().EmailRedSpots().size(), 2u) << "the badge is refreshed anyway";
    cache.SetMailReaded("m2");
    EXPECT_EQ((*cache.DicMail().Find("m2"))->mail_status(), Mail::CLAIMED);
}

TEST_F(MailCommandsTest, AFailedRewardKeepsTheMailAndARetryIsCreditedOnce) {
    // Sent without a recall, so no answer is recorded for it; the wait for 1000 cash below shows
    // that its bag has arrived.
    ServerCMD::GetBagAll(nullptr);
    ServerCMD::GetEmailList(Recording());
    ServerCMD::ClaimEmailAward("welcome", Recording());
    // Waits for both the list and the claim, so the answers checked from here on start at index 2.
    ASSERT_TRUE(AwaitAnswers(2));
    ASSERT_TRUE(Until([&] { return game.User().Cash() == 1000; }));
    const int64_t cash = game.User().Cash();

    // Makes the reward request fail once. The mail must stay cached and the cash unchanged, or the
    // retry would have nothing left to collect.
    Server().Script("CEmailReward", {.errnoCode = 32});
    ServerCMD::EmailReward("welcome", Recording());
    ASSERT_TRUE(AwaitAnswers(3));
    EXPECT_EQ(answers[2], "null");
    EXPECT_TRUE(CachedEmail::Instance().DicMail().Contains("welcome"));
    EXPECT_EQ(game.User().Cash(), cash);

    Server().ClearScript("CEmailReward");
    ServerCMD::EmailReward("welcome", Recording());
    ASSERT_TRUE(AwaitAnswers(4));
    EXPECT_EQ(answers[3], "true");
    EXPECT_EQ(game.User().Cash(), cash + localserver::MailService::kWelcomeMailCash);
    EXPECT_FALSE(CachedEmail::Instance().DicMail().Contains("welcome"));

    // The mail has left the cache by now. The command still asks the server and answers true, but
    // the cash stays one welcome amount above the starting balance.
    ServerCMD::EmailReward("welcome", Recording());
    ASSERT_TRUE(AwaitAnswers(5));
    EXPECT_EQ(answers[4], "true") << "an uncached id still applies the bag";
    EXPECT_EQ(game.User().Cash(), cash + localserver::MailService::kWelcomeMailCash) << "credited once";
}

TEST_F(MailCommandsTest, AFailedClaimGivesNullNotFalse) {
    // A server failure reaches the recall as an empty any, not as a false flag.
    Server().Script("CClaimMail", {.httpStatus = 500});
    ServerCMD::ClaimEmailAward("welcome", Recording());
    ASSERT_TRUE(AwaitAnswers(1));
    EXPECT_EQ(answers, std::vector<std::string>{"null"});
}

TEST_F(MailCommandsTest, DiscountActivityDebugAndServerErrorCommands) {
    // The starting values are the opposite of what a failure should deliver, so a field the
    // callback did not overwrite would fail its check.
    struct Discount {
        int calls = 0;
        bool ok = true;
        std::string saleId = "x", config = "x";
        uint64_t start = 1, end = 1;
        bool manualEnd = true;
    } discount;
    const auto record = [&](bool ok, const std::string& saleId, uint64_t start, uint64_t end,
                            const std::string& config, bool manualEnd) {
        // The initialisers follow the order of the struct's members, where config comes before
        // start, and not the order of the callback's parameters.
        discount = {discount.calls + 1, ok, saleId, config, start, end, manualEnd};
    };
    Server().Script("CGetShopSale", {.errnoCode = 32});
    ServerCMD::GetDiscountData(record);
    ASSERT_TRUE(Until([&] { return discount.calls == 1; }));
    EXPECT_FALSE(discount.ok);
    EXPECT_EQ(discount.saleId, "");
    EXPECT_EQ(discount.config, "");
    EXPECT_EQ(discount.start + discount.end, 0u);
    EXPECT_FALSE(discount.manualEnd);

    ServerCMD::DebugCmd(104, -1, "never sent");
    // DebugCmd takes no callback here, so the bag request that follows it serves as the signal
    // that it has gone through.
    ASSERT_TRUE(Until([&] { return !Received<CGetBag>().empty(); }));
    // The -1 travels as an unsigned 32-bit number: 2^32 - 1 = 4294967295.
    EXPECT_EQ(Received<CDebug>().at(0).value(), 4294967295u);

    ServerCMD::GetNewActivityRes(Recording());
    ASSERT_TRUE(AwaitAnswers(1));
    const CGetResActivities sent = Received<CGetResActivities>().at(0);
    EXPECT_EQ(sent.platform(), PLATFORM_GOOGLE);
    EXPECT_EQ(sent.version(), static_cast<uint64_t>(VersionManager::Instance()->GetVersionCode()));

    ServerCMD::ShowServerError(static_cast<ErrorCode>(5));
    EXPECT_EQ(UISeam::Recorder().Hints().back(), "&key.UI_POPUP_SERVERERROR_5");
}
