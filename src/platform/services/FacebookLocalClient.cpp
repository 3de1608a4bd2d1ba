#include "platform/services/FacebookLocalClient.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/Engine.h"

namespace engine {

std::optional<FacebookAccessToken> FacebookLocalClient::CurrentAccessToken() const {
    if (!loggedIn_) return std::nullopt;
    return FacebookAccessToken{account_.token, account_.id, grantedPermissions_};
}

void FacebookLocalClient::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                   LoginCallback callback) {
    calls_.push_back({"LogIn", permissions, {}});
    Deliver(std::move(callback), AnswerLogin(permissions));
}

FacebookLoginResult FacebookLocalClient::AnswerLogin(const std::vector<std::string>& permissions) {
    FacebookLoginResult result;
    switch (loginAnswer_) {
        case LoginAnswer::Cancel:
            result.Cancelled = true;
            break;
        case LoginAnswer::Fail:
            result.Error = loginError_;
            break;
        case LoginAnswer::Grant:
            loggedIn_ = true;
            grantedPermissions_ = permissions;
            result.AccessToken = CurrentAccessToken();
            break;
    }
    return result;
}

std::string FacebookLocalClient::LogOut() {
    calls_.push_back({"LogOut", {}, {}});
    if (!logOutError_.empty()) return logOutError_;
    loggedIn_ = false;
    grantedPermissions_.clear();
    return {};
}

void FacebookLocalClient::API(const std::string& query, FacebookHttpMethod method, GraphCallback callback,
                              const std::map<std::string, std::string>& formData) {
    calls_.push_back({"API", {query, method == FacebookHttpMethod::Post ? "POST" : "GET"}, formData});
    Deliver(std::move(callback), AnswerGraph(query));
}

FacebookGraphResult FacebookLocalClient::AnswerGraph(const std::string& query) const {
    if (!loggedIn_) return {"not logged in to Facebook", ""};
    const auto scripted = graphReplies_.find(query);
    if (scripted != graphReplies_.end()) return scripted->second;
    if (query == kMeQuery) return MeReply();
    return {"no graph reply for " + query, ""};
}

FacebookGraphResult FacebookLocalClient::MeReply() const {
    nlohmann::ordered_json me{{"id", account_.id}, {"name", account_.name}};
    if (!account_.email.empty()) me["email"] = account_.email;
    return {"", me.dump()};
}

void FacebookLocalClient::AppRequest(const std::string& message, DialogCallback callback) {
    calls_.push_back({"AppRequest", {message}, {}});
    Deliver(std::move(callback), dialogResult_);
}

void FacebookLocalClient::FeedShare(const FacebookFeedShare& share, DialogCallback callback) {
    calls_.push_back({"FeedShare",
                      {share.ToId, share.Link, share.LinkName, share.LinkCaption, share.LinkDescription,
                       share.Picture, share.MediaSource},
                      {}});
    Deliver(std::move(callback), dialogResult_);
}

void FacebookLocalClient::SetLoginAnswer(LoginAnswer answer, std::string error) {
    loginAnswer_ = answer;
    loginError_ = std::move(error);
}

void FacebookLocalClient::SetGraphReply(const std::string& query, FacebookGraphResult result) {
    graphReplies_[query] = std::move(result);
}

std::vector<std::string> FacebookLocalClient::CallNames() const {
    std::vector<std::string> names;
    for (const FacebookCall& call : calls_) names.push_back(call.name);
    return names;
}

void FacebookLocalClient::Post(std::function<void()> action) {
    Engine::Current().AddPollerUntil([action = std::move(action)] {
        action();
        return true;
    });
}

}  // namespace engine
