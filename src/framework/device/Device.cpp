/*
 * Checks the back key once a frame and raises the registered callbacks on a press; with none
 * registered the press has no effect.
 */
#include "framework/device/Device.h"

#include "platform/ui/Input.h"

namespace MirelSDK {

engine::EventToken Device::AddBackButtonCallback(std::function<void()> action) {
    return _backButtonCallbacks.Add(std::move(action));
}

void Device::RemoveBackButtonCallback(engine::EventToken token) {
    _backButtonCallbacks.Remove(token);
}

void Device::OnFrame(float) {
    if (engine::Input::GetBackKeyDown() && _backButtonCallbacks.Count() > 0) _backButtonCallbacks.Raise();
}

}  // namespace MirelSDK
