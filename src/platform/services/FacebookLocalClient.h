#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/FacebookClient.h"
#include "platform/services/NextFrame.h"

namespace engine {

// The Facebook client of this machine, scripted by tests: one Facebook account that a granted login
// logs into (its token valid for kTokenLifetime from the login), a token a test may put in place, how
// logins and logouts end, graph replies by exact query (kMeQuery and kProfileQuery answer the account
// while logged in) and how dialogs end. Every call is recorded in order, app events apart. Results come on
// the main thread in the next frame (posted to the frame loop); a test raises the hide and show of the
// game. Main thread only.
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
    static constexpr const char* kProfileQuery = "/me?fields=name,id,email,picture";
    static constexpr const char* kTestAppId = "100000000000000";
    static constexpr std::chrono::hours kTokenLifetime{24 * 60};

    bool IsInitialized() const override { return *initialized_; }
    void Init(InitCallback onInitComplete, HideCallback onHideGame) override;
    void ActivateApp() override { calls_.push_back({"ActivateApp", {}, {}}); }
    std::string AppId() const override { return kTestAppId; }
    void LogAppEvent(const std::string& name, std::optional<float> value,
                     const std::map<std::string, std::string>& parameters) override {
        appEvents_.push_back({name, value, parameters});
    }
    void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                     LoginCallback callback) override;

    bool IsLoggedIn() const override { return loggedIn_; }
    std::optional<FacebookAccessToken> CurrentAccessToken() const override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginCallback callback) override;
    std::string LogOut() override;
    void API(const std::string& query, FacebookHttpMethod method, GraphCallback callback,
             const std::map<std::string, std::string>& formData = {}) override;
    void AppRequest(const std::string& message, DialogCallback callback) override;
    void FeedShare(const FacebookFeedShare& share, DialogCallback callback) override;

    // Whether a later Init ends with the library started.
    void SetInitSucceeds(bool succeeds) { initSucceeds_ = succeeds; }
    // The library hides (false) or shows (true) the game.
    void RaiseHideGame(bool isGameShown) const;
    // Logs the account in with this token, as a login before this run left it.
    void SetToken(FacebookAccessToken token);
    const std::vector<FacebookAppEvent>& AppEvents() const { return appEvents_; }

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
    void RecordedLogin(const char* name, const std::vector<std::string>& permissions, LoginCallback callback);
    FacebookLoginResult AnswerLogin(const std::vector<std::string>& permissions) const;
    FacebookGraphResult AnswerGraph(const std::string& query) const;
    FacebookGraphResult MeReply(bool withPicture) const;
    // Hands `result` to `callback` (when given) on the main thread at the start of the next frame.
    template <class Callback, class Result>
    static void Deliver(Callback callback, Result result) {
        PostNextFrame([callback = std::move(callback), result = std::move(result)] {
            if (callback) callback(result);
        });
    }

    Account account_;
    LoginAnswer loginAnswer_ = LoginAnswer::Grant;
    std::string loginError_;
    std::string logOutError_;
    bool loggedIn_ = false;
    // Shared with a pending start.
    std::shared_ptr<bool> initialized_ = std::make_shared<bool>(false);
    bool initSucceeds_ = true;
    HideCallback onHideGame_;
    FacebookAccessToken token_;
    std::vector<FacebookAppEvent> appEvents_;
    std::map<std::string, FacebookGraphResult> graphReplies_;
    FacebookDialogResult dialogResult_;
    std::vector<FacebookCall> calls_;
    // Pending login results hold it weakly: it expires with the client.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
