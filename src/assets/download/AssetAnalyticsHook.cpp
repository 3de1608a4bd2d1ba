/*
 * Forwards game events to one shared, replaceable function, so callers need no link to whatever
 * receives them.
 */
#include "assets/download/AssetAnalyticsHook.h"

#include <exception>

#include "platform/engine/Log.h"

void AssetAnalyticsHook::Install(SetDataFunction setData) {
    s_setData = std::move(setData);
}

void AssetAnalyticsHook::SetData(GameEventType gameEventType, GamePosition gamePosition,
                                 const std::string& status, const std::string& data1,
                                 const std::string& data2, const std::string& data3, uint64_t duration,
                                 bool isAuto) {
    if (!s_setData) return;
    // An exception of the installed function is logged and dropped here, so reporting cannot break
    // a caller's download.
    try {
        s_setData(gameEventType, gamePosition, status, data1, data2, data3, duration, isAuto);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("AssetAnalyticsHook: ") + error.what());
    }
}
