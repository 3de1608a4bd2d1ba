#pragma once

#include <cstdint>

namespace engine {

// Identifies one registration with an Event, a poller or a frame ticker. A default token is empty.
struct EventToken {
    std::uint64_t id = 0;

    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;

    // A fresh token, unique in the process.
    static EventToken Next();
};

}  // namespace engine
