#pragma once

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class FacebookHttpMethod { Get, Post };

// The token of a Facebook login.
struct FacebookAccessToken {
    std::string TokenString;
    std::string UserId;
    std::vector<std::string> Permissions;
    // When the token stops being valid (UTC).
    std::chrono::system_clock::time_point ExpirationTime;
};

// How a login ended: cancelled by the player, failed (Error non-empty), or granted with a token.
struct FacebookLoginResult {
    bool Cancelled = false;
    std::string Error;
    std::optional<FacebookAccessToken> AccessToken;
};

// A graph reply: the raw JSON text and, when it is an object, that object; or why it failed (Error
// non-empty); or the player cancelled it.
struct FacebookGraphResult {
    std::string Error;
    std::string RawResult;
    bool Cancelled = false;
    nlohmann::json ResultDictionary = nlohmann::json::object();
};

// How a dialog (app request, feed share) ended.
struct FacebookDialogResult {
    bool Cancelled = false;
    std::string Error;
    std::string RawResult;
};

// What the feed-share dialog is opened with; an empty ToId shares to the player's own feed.
struct FacebookFeedShare {
    std::string ToId;
    std::string Link;
    std::string LinkName;
    std::string LinkCaption;
    std::string LinkDescription;
    std::string Picture;
    std::string MediaSource;
};

// One call the Facebook client received, as recorded by the local client.
struct FacebookCall {
    // "Init", "ActivateApp", "LogIn", "LogInWithPublish", "LogOut", "API", "AppRequest", "FeedShare"
    std::string name;
    std::vector<std::string> arguments;           // permissions, query and method, message, share texts
    std::map<std::string, std::string> formData;  // graph POST form data
};

// One app event as logged.
struct FacebookAppEvent {
    std::string name;
    std::optional<float> value;
    std::map<std::string, std::string> parameters;
};

}  // namespace engine
