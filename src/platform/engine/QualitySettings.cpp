/*
 * Keeps one process-wide quality state, built at first use and guarded by its mutex. Choosing a
 * level sets both the index and the v-sync count, while setVSyncCount changes the count alone, so
 * the later of the two calls decides it. Bad input throws before anything is stored.
 */
#include "platform/engine/QualitySettings.h"

#include <mutex>
#include <stdexcept>

namespace engine {
namespace {

constexpr int kMaxVSyncCount = 4;

struct State {
    std::mutex mutex;
    // Must stay declared before current and vSyncCount, whose initialisers read it: six levels
    // give index 5 and Ultra's count of 1.
    const std::vector<QualityLevel> levels{{"VeryLow", 0}, {"Low", 0},        {"Medium", 1},
                                           {"High", 1},    {"MobileHigh", 1}, {"Ultra", 1}};
    int current = static_cast<int>(levels.size()) - 1;
    int vSyncCount = levels.back().vSyncCount;
};

State& TheState() {
    static State state;
    return state;
}

}  // namespace

std::vector<QualityLevel> QualitySettings::Levels() {
    // Needs no lock, as the list is const and a function-local static is constructed once even
    // when threads race.
    return TheState().levels;
}

int QualitySettings::GetQualityLevel() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.current;
}

void QualitySettings::SetQualityLevel(int index) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (index < 0 || index >= static_cast<int>(state.levels.size())) {
        throw std::out_of_range("Quality level " + std::to_string(index) + " is not in the list of " +
                                std::to_string(state.levels.size()) + " levels");
    }
    state.current = index;
    state.vSyncCount = state.levels[static_cast<size_t>(index)].vSyncCount;
}

int QualitySettings::vSyncCount() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.vSyncCount;
}

void QualitySettings::setVSyncCount(int count) {
    if (count < 0 || count > kMaxVSyncCount) {
        throw std::invalid_argument("Invalid v-sync count " + std::to_string(count) + " (0 to 4)");
    }
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.vSyncCount = count;
}

}  // namespace engine
