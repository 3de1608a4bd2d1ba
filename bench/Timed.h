#pragma once

#include <chrono>

// The steady-clock time `work` takes, for benchmarks that time a baseline beside the measured work in
// each iteration.
template <class F>
std::chrono::nanoseconds Timed(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}
