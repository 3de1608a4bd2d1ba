#pragma once

#include <string>

// The box that asks the player to start the game again once a window could not be made because bundles
// were found damaged in this run (they are deleted and fetched again at the next start).
class DamagedBundleNotice {
public:
    static constexpr const char* kTitle = "&key.UI_RESDAMAGED_Title";
    static constexpr const char* kContent = "&key.UI_RESDAMAGED_Content";

    // Shows the box when `failedWindow` is not the box itself and a damaged bundle was dropped in this run;
    // its button quits. True when it showed.
    static bool ShowFor(const std::string& failedWindow);
};
