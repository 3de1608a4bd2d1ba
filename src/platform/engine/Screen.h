#pragma once

namespace engine {

// The screen in pixels; settable, readable from any thread. A new Engine resets it to 1080 x 1920
// (portrait) at 420 dpi.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void setResolution(int width, int height);
    static void setDpi(float dpi);

private:
    friend class Engine;
    static void Reset();
};

}  // namespace engine
