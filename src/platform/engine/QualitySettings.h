#pragma once

#include <string>
#include <vector>

namespace engine {

// One entry of the project's quality settings list. Choosing a level also applies its v-sync count.
struct QualityLevel {
    std::string name;
    int vSyncCount = 1;
};

// The project's quality levels and the one in use, process-wide and thread-safe. A new Engine does not
// reset them.
class QualitySettings {
public:
    // The project's list, lowest first: "VeryLow", "Low", "Medium", "High", "MobileHigh", "Ultra".
    static std::vector<QualityLevel> Levels();

    // The index of the level in use; the highest level until one is chosen.
    static int GetQualityLevel();
    // Chooses the level of that index and applies its v-sync count. Throws std::out_of_range for an
    // index outside the list.
    static void SetQualityLevel(int index);

    // Vertical blanks to wait between frames: 0 (off) to 4.
    static int vSyncCount();
    // Throws std::invalid_argument outside 0..4.
    static void setVSyncCount(int count);
};

}  // namespace engine
