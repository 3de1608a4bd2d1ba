#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The screen in pixels and its orientation; settable, readable from any thread. A new Engine resets it
// to 1080 x 1920 at 420 dpi, portrait.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void setResolution(int width, int height);
    static void setDpi(float dpi);
    static ScreenOrientation orientation();
    static void setOrientation(ScreenOrientation orientation);

private:
    friend class Engine;
    static void Reset();
};

}  // namespace engine
