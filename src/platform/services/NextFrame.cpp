/*
 * Defers an action to the engine's poller list, where returning true ends the poller after one
 * run.
 */
#include "platform/services/NextFrame.h"

#include <utility>

#include "platform/engine/Engine.h"

namespace engine {

void PostNextFrame(std::function<void()> action) {
    Engine::Current().AddPollerUntil([action = std::move(action)] {
        action();
        return true;
    });
}

}  // namespace engine
