/*
 * Plays Facebook's client library from scripted answers. Each library call implemented here is
 * first recorded in calls_, then its answer is worked out at once from the current script, and
 * only the delivery waits for a later frame; changing the script afterwards therefore does not
 * affect a call already made. Login state is the pair loggedIn_ and token_, which SetToken and
 * LogOut change together and graph requests depend on.
 */
#include "platform/services/FacebookLocalClient.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/Clock.h"

namespace engine {

void FacebookLocalClient::Init(InitCallback onInitComplete, HideCallback onHideGame) {
    calls_.push_back({"Init", {}, {}});
    onHideGame_ = std::move(onHideGame);
    // The lambda holds the flag's pointer and the outcome rather than `this`, so it does not need
    // the client to be alive when it runs.
    PostNextFrame(
        [initialized = initialized_, succeeds = initSucceeds_, onInitComplete = std::move(onInitComplete)] {
            *initialized = succeeds;
            // Runs after a failed start too; the flag, written just before, tells the two apart.
            if (onInitComplete) onInitComplete();
        });
}

void FacebookLocalClient::RaiseHideGame(bool isGameShown) const {
    if (onHideGame_) onHideGame_(isGameShown);
}

// Guarded by loggedIn_, so the blank token left by a logout is not handed out.
std::optional<FacebookAccessToken> FacebookLocalClient::CurrentAccessToken() const {
    if (!loggedIn_) return std::nullopt;
    return token_;
}

void FacebookLocalClient::SetToken(FacebookAccessToken token) {
    token_ = std::move(token);
    loggedIn_ = true;
}

void FacebookLocalClient::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                   LoginCallback callback) {
    RecordedLogin("LogIn", permissions, std::move(callback));
}

void FacebookLocalClient::LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                                      LoginCallback callback) {
    RecordedLogin("LogInWithPublish", permissions, std::move(callback));
}

// Both login kinds share this path and differ only in the recorded name, so the script answers
// them alike.
void FacebookLocalClient::RecordedLogin(const char* name, const std::vector<std::string>& permissions,
                                        LoginCallback callback) {
    calls_.push_back({name, permissions, {}});
    // The token is in place from the result's frame on, not from the call.
    PostNextFrame([this, alive = std::weak_ptr<bool>(alive_), callback = std::move(callback),
                   result = AnswerLogin(permissions)] {
        // The weak pointer shows whether the client still exists; if not, the token is dropped but
        // the callback still runs. Storing comes first so that the callback already finds the new
        // token. A cancelled or failed login carries no token and leaves an earlier login as it
        // was.
        if (result.AccessToken && !alive.expired()) SetToken(*result.AccessToken);
        if (callback) callback(result);
    });
}

FacebookLoginResult FacebookLocalClient::AnswerLogin(const std::vector<std::string>& permissions) const {
    FacebookLoginResult result;
    switch (loginAnswer_) {
        case LoginAnswer::Cancel:
            result.Cancelled = true;
            break;
        case LoginAnswer::Fail:
            result.Error = loginError_;
            break;
        case LoginAnswer::Grant:
            // Grants exactly the permissions asked for, with a lifetime counted from the call and
            // not from the delivery.
            result.AccessToken =
                FacebookAccessToken{account_.token, account_.id, permissions, Clock::UtcNow() + kTokenLifetime};
            break;
    }
    return result;
}

std::string FacebookLocalClient::LogOut() {
    calls_.push_back({"LogOut", {}, {}});
    // A scripted error returns before the state changes, so the player stays logged in.
    if (!logOutError_.empty()) return logOutError_;
    loggedIn_ = false;
    token_ = {};
    return {};
}

void FacebookLocalClient::API(const std::string& query, FacebookHttpMethod method, GraphCallback callback,
                              const std::map<std::string, std::string>& formData) {
    // Recorded before the login check, so refused requests show up in the calls too; any method
    // other than Post is written as "GET".
    calls_.push_back({"API", {query, method == FacebookHttpMethod::Post ? "POST" : "GET"}, formData});
    FacebookGraphResult result = AnswerGraph(query);
    // With exceptions turned off, text that is not JSON, such as the empty body of an error, gives
    // a discarded value. That is not an object, so ResultDictionary stays at its default; an array
    // or a plain number is skipped likewise.
    const nlohmann::json parsed = nlohmann::json::parse(result.RawResult, nullptr, false);
    if (parsed.is_object()) result.ResultDictionary = parsed;
    Deliver(std::move(callback), std::move(result));
}

// The order matters: being logged out beats a scripted reply, and a scripted reply beats the
// built-in profile. The first string of a result is the error and the second the raw body.
FacebookGraphResult FacebookLocalClient::AnswerGraph(const std::string& query) const {
    if (!loggedIn_) return {"not logged in to Facebook", ""};
    const auto scripted = graphReplies_.find(query);
    if (scripted != graphReplies_.end()) return scripted->second;
    if (query == kMeQuery || query == kProfileQuery) return MeReply(query == kProfileQuery);
    return {"no graph reply for " + query, ""};
}

FacebookGraphResult FacebookLocalClient::MeReply(bool withPicture) const {
    // The ordered type keeps insertion order, so the text is predictable: id "7" and name "N"
    // without email give {"id":"7","name":"N"}.
    nlohmann::ordered_json me{{"id", account_.id}, {"name", account_.name}};
    if (!account_.email.empty()) me["email"] = account_.email;
    if (withPicture)
        me["picture"] = {{"data", {{"url", "https://graph.facebook.test/" + account_.id + "/picture"}}}};
    return {"", me.dump()};
}

void FacebookLocalClient::AppRequest(const std::string& message, DialogCallback callback) {
    calls_.push_back({"AppRequest", {message}, {}});
    // Both dialogs answer with the same scripted result.
    Deliver(std::move(callback), dialogResult_);
}

void FacebookLocalClient::FeedShare(const FacebookFeedShare& share, DialogCallback callback) {
    // The arguments are recorded by position, empty ones included, so the link is at index 1
    // whatever else is set.
    calls_.push_back({"FeedShare",
                      {share.ToId, share.Link, share.LinkName, share.LinkCaption, share.LinkDescription,
                       share.Picture, share.MediaSource},
                      {}});
    Deliver(std::move(callback), dialogResult_);
}

// Holds for later logins until changed; the error text is used only with Fail.
void FacebookLocalClient::SetLoginAnswer(LoginAnswer answer, std::string error) {
    loginAnswer_ = answer;
    loginError_ = std::move(error);
}

void FacebookLocalClient::SetGraphReply(const std::string& query, FacebookGraphResult result) {
    // Keyed by the exact query text, so another field order is another query; a second reply for
    // the same query replaces the first.
    graphReplies_[query] = std::move(result);
}

// Names come in call order with repeats kept, so a test can compare the whole sequence.
std::vector<std::string> FacebookLocalClient::CallNames() const {
    std::vector<std::string> names;
    for (const FacebookCall& call : calls_) names.push_back(call.name);
    return names;
}

}  // namespace engine
