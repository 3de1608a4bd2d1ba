/*
 * Keeps back-key and multi-touch state in the UI runtime and hands platform messages to scene
 * objects by name.
 */
#include "platform/ui/Input.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/UIRuntime.h"

namespace engine {

void Input::PressBackKey() {
    // The press is stored as a frame number, so it lapses by itself: pressed in frame 10, it reads
    // true in frame 11 and false from 12 on.
    UIRuntime::Current().backKeyFrame = Time::frameCount() + 1;
}

bool Input::GetBackKeyDown() {
    const UIRuntime* ui = UIRuntime::Existing();
    return ui != nullptr && ui->backKeyFrame == Time::frameCount();
}

bool Input::MultiTouchEnabled() {
    const UIRuntime* ui = UIRuntime::Existing();
    // Without a runtime nothing can have switched it off, so the default holds.
    return ui == nullptr || ui->multiTouchEnabled;
}

void Input::SetMultiTouchEnabled(bool enabled) { UIRuntime::Current().multiTouchEnabled = enabled; }

void Input::SendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
    Ref<SceneObject> target = SceneObject::Find(objectName);
    if (!target) {
        Log::Error("SendMessage: no object named '" + objectName + "' for " + method);
        return;
    }
    target->SendMessage(method, text);
}

}  // namespace engine
