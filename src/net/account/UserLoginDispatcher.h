#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/account/SDKError.h"
#include "net/account/UserInfo.h"
#include "platform/engine/EventToken.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace Mirelkit {

// One end of a social-login operation: (plug-in id, user data or none, error or none); a missing error
// counts as success. Subscribers may be added and removed from any thread: the list is replaced under a
// lock (copy-on-write), and a raise runs over the list as it was when the raise began, on the raising
// thread. A subscriber with an owner is skipped once the owner is gone.
class UserLoginEvent {
public:
    using Callback = std::function<void(const std::string&, const std::optional<UserInfo>&,
                                        const std::optional<SDKError>&)>;

    engine::EventToken Add(Callback callback, engine::Ref<engine::Object> owner = {});
    void Remove(engine::EventToken token);
    bool HasSubscribers() const;
    void Raise(const std::string& pluginId, const std::optional<UserInfo>& userInfo,
               const std::optional<SDKError>& error) const;

private:
    struct Subscriber {
        engine::EventToken token;
        Callback callback;
        engine::Ref<engine::Object> owner;
        bool owned = false;
    };
    using List = std::vector<Subscriber>;

    std::shared_ptr<const List> Snapshot() const;

    mutable std::mutex _lock;
    std::shared_ptr<const List> _subscribers = std::make_shared<List>();
};

// The ends of the social login service's operations. The Process raisers raise the matching event when
// it has subscribers.
class UserLoginDispatcher {
public:
    void ProcessLoginOver(const std::string& pluginId, const std::optional<UserInfo>& userInfo,
                          const std::optional<SDKError>& error) const;
    void ProcessLogoutOver(const std::string& pluginId, const std::optional<UserInfo>& userInfo,
                           const std::optional<SDKError>& error) const;
    void ProcessRefreshUserInfoOver(const std::string& pluginId, const std::optional<UserInfo>& userInfo,
                                    const std::optional<SDKError>& error) const;
    void ProcessChangePermissionOver(const std::string& pluginId, const std::optional<UserInfo>& userInfo,
                                     const std::optional<SDKError>& error) const;

    UserLoginEvent onLoginOver;
    UserLoginEvent onLogoutOver;
    UserLoginEvent onRefreshUserInfoOver;
    UserLoginEvent onChangePermissionOver;
};

}  // namespace Mirelkit
