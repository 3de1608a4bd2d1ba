#pragma once

#include <string>

// Where a vote card stands on the voting screen: Up shows a pair's first design, Down its second. The
// card's buttons carry the place's name, by which the screen's handlers find the design.
enum class SolutionPlace { Up = 0, Down = 1 };

inline std::string SolutionPlaceName(SolutionPlace place) {
    return place == SolutionPlace::Up ? "Up" : "Down";
}
