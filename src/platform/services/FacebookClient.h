#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/FacebookTypes.h"

namespace engine {

// Facebook's client library: its start (with a callback when it has started and one when it hides or
// shows the game), app activation and app events, login with read or publish permissions, the current
// access token, logout, graph requests and the app-request and feed-share dialogs. Every callback of a
// call runs on the main thread, in a frame after the call, exactly once. Main thread only.
class FacebookClient {
public:
    using LoginCallback = std::function<void(const FacebookLoginResult&)>;
    using GraphCallback = std::function<void(const FacebookGraphResult&)>;
    using DialogCallback = std::function<void(const FacebookDialogResult&)>;
    using InitCallback = std::function<void()>;
    // Told false when the library hides the game, true when it shows it again.
    using HideCallback = std::function<void(bool isGameShown)>;

    virtual ~FacebookClient() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(InitCallback onInitComplete, HideCallback onHideGame) = 0;
    virtual void ActivateApp() = 0;
    virtual std::string AppId() const = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> value,
                             const std::map<std::string, std::string>& parameters) = 0;

    virtual bool IsLoggedIn() const = 0;
    // The token of the current login; none while logged out.
    virtual std::optional<FacebookAccessToken> CurrentAccessToken() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          LoginCallback callback) = 0;
    virtual void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                             LoginCallback callback) = 0;
    // Ends the login; empty on success, else why it failed (the login then stays).
    virtual std::string LogOut() = 0;
    // A graph request such as "me?fields=id,name,email", on behalf of the logged-in player.
    virtual void API(const std::string& query, FacebookHttpMethod method, GraphCallback callback,
                     const std::map<std::string, std::string>& formData = {}) = 0;
    virtual void AppRequest(const std::string& message, DialogCallback callback) = 0;
    virtual void FeedShare(const FacebookFeedShare& share, DialogCallback callback) = 0;

    // The client in use; a FacebookLocalClient until set.
    static FacebookClient& Current();
    // The service in use, shared: it stays alive for a holder after it is replaced.
    static std::shared_ptr<FacebookClient> Shared();
    static void SetCurrent(std::shared_ptr<FacebookClient> client);
};

}  // namespace engine
