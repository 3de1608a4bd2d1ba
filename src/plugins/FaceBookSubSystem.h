#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "framework/GlobalSystem.h"
#include "platform/engine/TypeName.h"

// The Facebook service. For now it keeps the listeners of login and bind results, one per owner, and
// publishes them to the UI's hooks while registered. Main thread only.
class FaceBookSubSystem : public GlobalSystem<FaceBookSubSystem> {
public:
    using LoginListener = std::function<void(bool success)>;

    void ToGlobal() override;
    // A second listener of the same owner replaces the first.
    void RegisterLogin(const void* owner, LoginListener listener);
    void UnRegisterLogin(const void* owner);
    // Hands the result of a login or bind attempt to every listener, in registration order.
    void NotifyLogin(bool success);

private:
    std::vector<std::pair<const void*, LoginListener>> _loginListeners;
};

ENGINE_TYPE_NAME(FaceBookSubSystem, "FaceBookSubSystem")
