#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/FacebookClient.h"

namespace engine {

// The Facebook client of this machine, scripted by tests: one Facebook account that a granted login
// logs into, how logins and logouts end, graph replies by exact query (the query "me?fields=id,name,email"
// answers the account while logged in) and how dialogs end. Every call is recorded in order. Results
// come on the main thread in the next frame (posted to the frame loop). Main thread only.
class FacebookLocalClient : public FacebookClient {
public:
    struct Account {
        std::string id = "100000000000001";
        std::string name = "Local Player";
        std::string email = "local.player@example.com";
        std::string token = "local-facebook-token";
    };
    enum class LoginAnswer { Grant, Cancel, Fail };

    static constexpr const char* kMeQuery = "me?fields=id,name,email";

    bool IsLoggedIn() const override { return loggedIn_; }
    std::optional<FacebookAccessToken> CurrentAccessToken() const override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginCallback callback) override;
    std::string LogOut() override;
    void API(const std::string& query, FacebookHttpMethod method, GraphCallback callback,
             const std::map<std::string, std::string>& formData = {}) override;
    void AppRequest(const std::string& message, DialogCallback callback) override;
    void FeedShare(const FacebookFeedShare& share, DialogCallback callback) override;

    void SetAccount(Account account) { account_ = std::move(account); }
    const Account& GetAccount() const { return account_; }
    // How the following logins end; a failed one reports `error`.
    void SetLoginAnswer(LoginAnswer answer, std::string error = "login failed");
    // A non-empty error makes every following logout fail with it.
    void SetLogOutError(std::string error) { logOutError_ = std::move(error); }
    // The reply to every later graph request with exactly this query.
    void SetGraphReply(const std::string& query, FacebookGraphResult result);
    void SetDialogResult(FacebookDialogResult result) { dialogResult_ = std::move(result); }

    const std::vector<FacebookCall>& Calls() const { return calls_; }
    // The names of Calls(), in order.
    std::vector<std::string> CallNames() const;
    void ClearCalls() { calls_.clear(); }

private:
    FacebookLoginResult AnswerLogin(const std::vector<std::string>& permissions);
    FacebookGraphResult AnswerGraph(const std::string& query) const;
    FacebookGraphResult MeReply() const;
    // Hands `result` to `callback` (when given) on the main thread at the start of the next frame.
    template <class Callback, class Result>
    static void Deliver(Callback callback, Result result) {
        Post([callback = std::move(callback), result = std::move(result)] {
            if (callback) callback(result);
        });
    }
    static void Post(std::function<void()> action);

    Account account_;
    LoginAnswer loginAnswer_ = LoginAnswer::Grant;
    std::string loginError_;
    std::string logOutError_;
    bool loggedIn_ = false;
    std::vector<std::string> grantedPermissions_;
    std::map<std::string, FacebookGraphResult> graphReplies_;
    FacebookDialogResult dialogResult_;
    std::vector<FacebookCall> calls_;
};

}  // namespace engine
