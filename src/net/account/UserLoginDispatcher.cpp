/*
 * Delivers the results of login operations to subscribers, with one event for each kind of
 * operation. A Process method passes its arguments to its event, which takes the current list and
 * calls the subscribers in the order they were added. A list is not changed once it is published:
 * Add and Remove build a new one and swap the pointer under the lock, so a reader needs the lock
 * just to copy that pointer.
 */
#include "net/account/UserLoginDispatcher.h"

#include <algorithm>
#include <utility>

namespace Mirelkit {

engine::EventToken UserLoginEvent::Add(Callback callback, engine::Ref<engine::Object> owner) {
    // `owned` is read before `owner` is moved away. It lets Raise tell a subscriber that never had
    // an owner, which is called, from one whose owner has gone, which is skipped.
    const engine::EventToken token = engine::EventToken::Next();
    const bool owned = static_cast<bool>(owner);
    std::lock_guard guard(_lock);
    auto replaced = std::make_shared<List>(*_subscribers);
    replaced->push_back({token, std::move(callback), std::move(owner), owned});
    _subscribers = std::move(replaced);
    return token;
}

void UserLoginEvent::Remove(engine::EventToken token) {
    std::lock_guard guard(_lock);
    // Copying inside the lock keeps two concurrent changes from starting at the same list and
    // losing one of them. A token that is not in the list leaves an equal copy.
    auto replaced = std::make_shared<List>(*_subscribers);
    std::erase_if(*replaced, [token](const Subscriber& subscriber) { return subscriber.token == token; });
    _subscribers = std::move(replaced);
}

std::shared_ptr<const UserLoginEvent::List> UserLoginEvent::Snapshot() const {
    std::lock_guard guard(_lock);
    return _subscribers;
}

bool UserLoginEvent::HasSubscribers() const {
    return !Snapshot()->empty();
}

void UserLoginEvent::Raise(const std::string& pluginId, const std::optional<UserInfo>& userInfo,
                           const std::optional<SDKError>& error) const {
    // The lock is already released when callbacks run, so a callback may call Add or Remove on
    // this event without deadlock. The local pointer keeps the old list alive, so a subscriber
    // removed meanwhile can still get this call.
    const std::shared_ptr<const List> subscribers = Snapshot();
    for (const Subscriber& subscriber : *subscribers) {
        if (subscriber.owned && !subscriber.owner) continue;
        if (subscriber.callback) subscriber.callback(pluginId, userInfo, error);
    }
}

namespace {

void RaiseWhenSubscribed(const UserLoginEvent& event, const std::string& pluginId,
                         const std::optional<UserInfo>& userInfo, const std::optional<SDKError>& error) {
    if (event.HasSubscribers()) event.Raise(pluginId, userInfo, error);
}

}  // namespace

void UserLoginDispatcher::ProcessLoginOver(const std::string& pluginId,
                                           const std::optional<UserInfo>& userInfo,
                                           const std::optional<SDKError>& error) const {
    RaiseWhenSubscribed(onLoginOver, pluginId, userInfo, error);
}

void UserLoginDispatcher::ProcessLogoutOver(const std::string& pluginId,
                                            const std::optional<UserInfo>& userInfo,
                                            const std::optional<SDKError>& error) const {
    RaiseWhenSubscribed(onLogoutOver, pluginId, userInfo, error);
}

void UserLoginDispatcher::ProcessRefreshUserInfoOver(const std::string& pluginId,
                                                     const std::optional<UserInfo>& userInfo,
                                                     const std::optional<SDKError>& error) const {
    RaiseWhenSubscribed(onRefreshUserInfoOver, pluginId, userInfo, error);
}

void UserLoginDispatcher::ProcessChangePermissionOver(const std::string& pluginId,
                                                      const std::optional<UserInfo>& userInfo,
                                                      const std::optional<SDKError>& error) const {
    RaiseWhenSubscribed(onChangePermissionOver, pluginId, userInfo, error);
}

}  // namespace Mirelkit
