#pragma once

#include <functional>

#include "platform/engine/ComponentRegistry.h"
#include "ui/window/UIWindow.h"

// The blocking waiting overlay "UIWaiting" (layer Waiting): counts its time-out down in frame time while
// shown; at 0 it runs the time-out callback and closes itself with destroy. A new request while it shows
// restarts the count with the new time and callback.
class UIWaitingController : public UIWindow {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kWindowName = "UIWaiting";

    float _timeout = 10;
    Callback _onTimeout;

    static void Popup(float timeout, Callback onTimeout);

    void PrivateAwake() override;

protected:
    void OnFrame(float dt) override;
};

ENGINE_REGISTER_COMPONENT(UIWaitingController, "UIWaitingController")
