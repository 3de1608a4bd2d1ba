/*
 * Reads the store address from the table data at the moment of the call and passes it to the
 * platform.
 */
#include "ui/loading/RoomcraftCommon.h"

#include "framework/DebugUtil.h"
#include "game/DataVisiter.h"
#include "platform/engine/Application.h"

namespace RoomcraftCommon {

RoomcraftCommon& RoomcraftCommon::Instance() {
    static RoomcraftCommon instance;
    return instance;
}

void RoomcraftCommon::OpenAppStore() {
    // A null DataVisiter is handled like a missing row, so an early call ends in a log line.
    const TableMixConfig* mix = DataVisiter::Instance ? DataVisiter::Instance->GetTableMixConfig() : nullptr;
    if (!mix || mix->GPStoreURL.empty()) {
        MirelSDK::DebugUtil::LogError("google play store url is empty.");
        return;
    }
    engine::Application::OpenURL(mix->GPStoreURL);
}

}  // namespace RoomcraftCommon
