#pragma once

#include <string>

namespace engine {

// Keys and platform messages.
class Input {
public:
    // The player presses the back key: GetBackKeyDown is true during the next frame.
    static void PressBackKey();
    static bool GetBackKeyDown();
    // Whether more than one touch at a time is taken (on by default, per engine).
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    // A message from the platform layer: `method` with `text` to the first active object named
    // `objectName` (see SceneObject::SendMessage). Logs an error when there is no such object.
    static void SendMessage(const std::string& objectName, const std::string& method,
                            const std::string& text);
};

}  // namespace engine
