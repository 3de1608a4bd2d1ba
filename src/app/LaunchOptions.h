#pragma once

#include <optional>
#include <string>
#include <vector>

// Command line of the executable: "--frames N" stops after N frames, "--data DIR" sets the persistent
// data folder.
struct LaunchOptions {
    std::optional<int> frames;
    std::optional<std::string> dataFolder;

    // Empty error on success; otherwise a one-line reason and the options are not to be used.
    struct Result;
    static Result Parse(const std::vector<std::string>& arguments);

    static constexpr const char* kUsage = "usage: homedeco [--frames N] [--data DIR]";
};

struct LaunchOptions::Result {
    LaunchOptions options;
    std::string error;
};
