#pragma once

#include <cstdint>
#include <optional>

// The player's experience and level as they stood when the last commit was sent: the commit reply's bag
// already holds the design's experience, so the commit result counts up from these.
struct CommitStartingExp {
    uint64_t exp = 0;
    uint32_t level = 0;

    // Keeps the player's current experience and level.
    static void Keep();
    // What Keep kept, if anything.
    static std::optional<CommitStartingExp> Kept();
    static void Forget();
};
