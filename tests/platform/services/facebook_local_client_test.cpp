/*
 * Checks FacebookLocalClient, which plays the Facebook SDK from scripted answers and records every
 * call made to it. Logins, graph queries and dialogs deliver their result through a callback in a
 * later frame, while LogOut answers at once with an error text, empty on success. The login state
 * decides whether the graph query about the user is answered, so tests log in through the
 * fixture's LogIn first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/services/FacebookLocalClient.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class FacebookLocalClientTest : public EngineFixture {
protected:
    // Logs in and returns the result once delivered; until then the login state is as before.
    std::optional<FacebookLoginResult> LogIn(const std::vector<std::string>& permissions = {"email"}) {
        // Stays empty until the callback runs, which tells "no answer yet" from an answer that is
        // cancelled or failed.
        std::optional<FacebookLoginResult> result;
        const bool wasLoggedIn = client.IsLoggedIn();
        client.LogInWithReadPermissions(permissions, [&](const FacebookLoginResult& r) {
            result = r;
            // A login that brings no token leaves the state as it was: someone already logged in
            // stays so after a cancel.
            EXPECT_EQ(client.IsLoggedIn(), r.AccessToken.has_value() || wasLoggedIn)
                << "the token is in place when the result comes";
        });
        EXPECT_FALSE(result) << "results come in a later frame";
        EXPECT_EQ(client.IsLoggedIn(), wasLoggedIn) << "no token before the result";
        Frames(1);
        return result;
    }

    FacebookLocalClient client;
};

}  // namespace

TEST_F(FacebookLocalClientTest, LoginEndsAsScriptedInTheNextFrame) {
    struct Case {
        FacebookLocalClient::LoginAnswer answer;
        bool cancelled;
        std::string error;
        bool loggedIn;
    };
    // Grant has to come last. The cases share one client, so an earlier grant would leave it
    // logged in for the others, and the checks after the loop need its token.
    const Case cases[] = {
        {FacebookLocalClient::LoginAnswer::Cancel, true, "", false},
        {FacebookLocalClient::LoginAnswer::Fail, false, "login failed", false},
        {FacebookLocalClient::LoginAnswer::Grant, false, "", true},
    };
    for (const Case& c : cases) {
        client.SetLoginAnswer(c.answer);
        const auto result = LogIn({"public_profile", "email"});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Cancelled, c.cancelled);
        EXPECT_EQ(result->Error, c.error);
        EXPECT_EQ(result->AccessToken.has_value(), c.loggedIn);
        EXPECT_EQ(client.IsLoggedIn(), c.loggedIn);
    }
    const auto token = client.CurrentAccessToken();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->TokenString, client.GetAccount().token);
    EXPECT_EQ(token->UserId, client.GetAccount().id);
    EXPECT_EQ(token->Permissions, (std::vector<std::string>{"public_profile", "email"}));
    // The front entry is the first login, the cancelled one: the permissions asked for are
    // recorded whatever the outcome.
    EXPECT_EQ(client.Calls().front().arguments, (std::vector<std::string>{"public_profile", "email"}));
}

TEST_F(FacebookLocalClientTest, GraphAnswersTheUserWhileLoggedInAndScriptedQueries) {
    std::vector<FacebookGraphResult> results;
    const auto record = [&](const FacebookGraphResult& r) { results.push_back(r); };
    // Asked before the login. LogIn below advances one frame, so this answer arrives first, as
    // results[0], and the other three follow in the Frames(1) further down.
    client.API(FacebookLocalClient::kMeQuery, FacebookHttpMethod::Get, record);
    LogIn();
    // The first field is the error, empty here, and the second the raw reply.
    client.SetGraphReply("me/friends", {"", R"({"data":[]})"});
    client.API(FacebookLocalClient::kMeQuery, FacebookHttpMethod::Get, record);
    client.API("me/friends", FacebookHttpMethod::Get, record);
    // No reply is scripted for this query, so it ends in an error although the user is logged in.
    // The call is recorded all the same, with the form data kept apart from the arguments.
    client.API("unknown", FacebookHttpMethod::Post, record, {{"message", "hi"}});
    Frames(1);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_FALSE(results[0].Error.empty()) << "no graph without a login";
    const auto me = nlohmann::json::parse(results[1].RawResult);
    EXPECT_EQ(me["id"], client.GetAccount().id);
    EXPECT_EQ(me["name"], client.GetAccount().name);
    EXPECT_EQ(me["email"], client.GetAccount().email);
    EXPECT_EQ(results[2].RawResult, R"({"data":[]})");
    EXPECT_FALSE(results[3].Error.empty());
    EXPECT_EQ(client.Calls().back().arguments, (std::vector<std::string>{"unknown", "POST"}));
    EXPECT_EQ(client.Calls().back().formData.at("message"), "hi");
}

TEST_F(FacebookLocalClientTest, AFailingLogoutKeepsTheLogin) {
    LogIn();
    // The error stays set until replaced by an empty text, which lets the second LogOut succeed
    // and drop the token.
    client.SetLogOutError("logout refused");
    EXPECT_EQ(client.LogOut(), "logout refused");
    EXPECT_TRUE(client.IsLoggedIn());
    client.SetLogOutError("");
    EXPECT_EQ(client.LogOut(), "");
    EXPECT_FALSE(client.IsLoggedIn());
    EXPECT_FALSE(client.CurrentAccessToken());
}

TEST_F(FacebookLocalClientTest, DialogsAnswerTheScriptedResultOnce) {
    // The first field marks the dialog as cancelled; the same result serves every dialog opened
    // afterwards.
    client.SetDialogResult({true, "", ""});
    int answers = 0;
    bool cancelled = false;
    client.AppRequest("Come play", [&](const FacebookDialogResult& r) {
        ++answers;
        cancelled = r.Cancelled;
    });
    // The result callback may be null: the frames below run with this dialog's answer due and
    // nobody to receive it.
    client.FeedShare({"", "https://example.com", "name", "caption", "description", "pic", "source"}, nullptr);
    // Three frames leave room for a second answer, which the count of 1 would reveal.
    Frames(3);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(client.CallNames(), (std::vector<std::string>{"AppRequest", "FeedShare"}));
    // The link is the second share field, so it is found at index 1 of the recorded arguments.
    EXPECT_EQ(client.Calls()[1].arguments.at(1), "https://example.com");
}
