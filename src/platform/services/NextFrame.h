#pragma once

#include <functional>

namespace engine {

// Runs `action` once on the main thread at the start of the next frame (a platform completion).
// Main thread only.
void PostNextFrame(std::function<void()> action);

}  // namespace engine
