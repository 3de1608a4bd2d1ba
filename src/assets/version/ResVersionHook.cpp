/*
 * Stores one callback in a static slot and forwards versions to it, logging standard exceptions
 * instead of passing them on.
 */
#include "assets/version/ResVersionHook.h"

#include <exception>

#include "platform/engine/Log.h"

void ResVersionHook::Install(SetFunction set) {
    s_set = std::move(set);
}

void ResVersionHook::Set(const std::string& resVersion) {
    if (!s_set) return;
    try {
        s_set(resVersion);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("ResVersionHook: ") + error.what());
    }
}
