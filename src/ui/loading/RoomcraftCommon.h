#pragma once

namespace RoomcraftCommon {

// The app-store utility: opens the game's store page. Stateless; one lazily made instance.
class RoomcraftCommon {
public:
    static RoomcraftCommon& Instance();

    // Opens `GPStoreURL` of the mixed configuration row; a missing row or empty address opens nothing.
    void OpenAppStore();
    bool If_iPhoneX_Device() const { return false; }
};

}  // namespace RoomcraftCommon
