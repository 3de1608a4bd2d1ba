#include "plugins/FaceBookSubSystem.h"

#include <algorithm>

#include "ui/common/Global.h"

void FaceBookSubSystem::ToGlobal() {
    GlobalSystem<FaceBookSubSystem>::ToGlobal();
    GlobalHooks& hooks = Global::Hooks();
    hooks.registerFacebookLogin = [](const void* owner, LoginListener listener) {
        if (Instance) Instance->RegisterLogin(owner, std::move(listener));
    };
    hooks.unRegisterFacebookLogin = [](const void* owner) {
        if (Instance) Instance->UnRegisterLogin(owner);
    };
}

void FaceBookSubSystem::RegisterLogin(const void* owner, LoginListener listener) {
    UnRegisterLogin(owner);
    _loginListeners.emplace_back(owner, std::move(listener));
}

void FaceBookSubSystem::UnRegisterLogin(const void* owner) {
    std::erase_if(_loginListeners, [owner](const auto& entry) { return entry.first == owner; });
}

void FaceBookSubSystem::NotifyLogin(bool success) {
    const auto listeners = _loginListeners;  // a listener may unregister itself
    for (const auto& [owner, listener] : listeners) listener(success);
}
