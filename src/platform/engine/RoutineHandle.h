#pragma once

namespace engine {

// Identifies one started routine. Copyable; an empty handle (id 0) names no routine.
struct RoutineHandle {
    int id = 0;

    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
    // True while the routine has neither finished nor been stopped.
    bool Running() const;
};

}  // namespace engine
