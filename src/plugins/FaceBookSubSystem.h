#pragma once

#include <unordered_map>

#include "framework/GlobalSystem.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeName.h"

// Binds the player's account to Facebook and unbinds it, with the waiting overlay, hints, boxes and
// analytics around each attempt, and tells its listeners how each attempt ended. While a bind is in
// flight it holds a one-shot mark for the save-conflict policy; the mark is gone once the bind has
// answered, so it never decides a later conflict. Main thread only.
class FaceBookSubSystem : public GlobalSystem<FaceBookSubSystem> {
public:
    using OnLogin = engine::Event<bool>;
    using OnLogout = engine::Event<bool>;

    static constexpr float kWaitingSeconds = 10.0f;

    // Starts a bind attempt; `auto_` tells analytics whether the game started it by itself.
    void Login(bool auto_);
    // Asks for confirmation, then unbinds; the game logs out whatever the server answers.
    void Logout();

    engine::EventToken RegisterLogin(OnLogin::Listener callback) { return _onLogin.Add(std::move(callback)); }
    void UnRegisterLogin(engine::EventToken token) { _onLogin.Remove(token); }
    engine::EventToken RegisterLogout(OnLogout::Listener callback) {
        return _onLogout.Add(std::move(callback));
    }
    void UnRegisterLogout(engine::EventToken token) { _onLogout.Remove(token); }

    // True while a bind is in flight and nobody read it yet; reading clears it.
    bool BindingMark();

    // Also fills the UI's hooks: login, logout and the listener registries, which hold one listener per
    // owner (windows sit below this layer and register through them).
    void ToGlobal() override;

private:
    using OwnerTokens = std::unordered_map<const void*, engine::EventToken>;

    // Replaces the owner's earlier listener, if any.
    static void RegisterOwned(engine::Event<bool>& listeners, OwnerTokens& tokens, const void* owner,
                              engine::Event<bool>::Listener listener);
    static void UnRegisterOwned(engine::Event<bool>& listeners, OwnerTokens& tokens, const void* owner);
    void BindAttempt();
    void OnBindAnswered(bool success);
    void Unbind();
    void OnUnbindAnswered(bool success);
    // Without network: the hint and a false result to `listeners`.
    static bool RefuseWithoutNetwork(engine::Event<bool>& listeners);

    bool _auto = false;
    OnLogin _onLogin;
    OnLogout _onLogout;
    bool _bindingMark = false;
    // The login and logout listeners registered through the UI's hooks, by owner.
    OwnerTokens _uiLoginListeners;
    OwnerTokens _uiLogoutListeners;
};

ENGINE_TYPE_NAME(FaceBookSubSystem, "FaceBookSubSystem")
