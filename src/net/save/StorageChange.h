#pragma once

#include <functional>

namespace MirelSDK {

// Where the save records report their changes. The save manager installs the counter (local version
// plus one, and a save in the next frame when forced); until one is installed, changes are not counted.
// Main thread only.
class StorageChange {
public:
    using Counter = std::function<void(bool force)>;

    static void SetCounter(Counter counter) { s_counter = std::move(counter); }
    static void Mark(bool force) {
        if (s_counter) s_counter(force);
    }

private:
    static inline Counter s_counter;
};

}  // namespace MirelSDK
