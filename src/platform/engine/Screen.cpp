/*
 * Holds the process-wide screen size, density and orientation as separate atomics, so reads from
 * any thread need no lock. Nothing here asks a real display: the getters return the last values
 * set, or the defaults that Reset restores.
 */
#include "platform/engine/Screen.h"

#include <atomic>

namespace engine {
namespace {

constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
constexpr float kDefaultDpi = 420;

std::atomic<int> width{kDefaultWidth};
std::atomic<int> height{kDefaultHeight};
std::atomic<float> dpi{kDefaultDpi};
std::atomic<ScreenOrientation> orientation{ScreenOrientation::Portrait};

}  // namespace

int Screen::width() {
    // The engine:: prefix reaches the variable; a bare width here would name this method.
    return engine::width.load();
}
int Screen::height() {
    return engine::height.load();
}
float Screen::dpi() {
    return engine::dpi.load();
}

void Screen::setResolution(int newWidth, int newHeight) {
    engine::width = newWidth;
    engine::height = newHeight;
}

void Screen::setDpi(float newDpi) {
    engine::dpi = newDpi;
}

ScreenOrientation Screen::orientation() {
    return engine::orientation.load();
}

void Screen::setOrientation(ScreenOrientation newOrientation) {
    engine::orientation = newOrientation;
}

void Screen::Reset() {
    setResolution(kDefaultWidth, kDefaultHeight);
    setDpi(kDefaultDpi);
    setOrientation(ScreenOrientation::Portrait);
}

}  // namespace engine
