#pragma once

#include <optional>
#include <string>
#include <vector>

// Command line of the executable: "--frames N" stops after N frames, "--data DIR" sets the persistent
// data folder, "--content DIR" the folder of the game's content (its "builtin" and "package" folders),
// "--server URL" the game server (without it the executable serves one of its own on loopback) and
// "--resources URL" the resource server that goes with it (only with --server).
struct LaunchOptions {
    static constexpr const char* kDefaultContentFolder = "content";

    std::optional<int> frames;
    std::optional<std::string> dataFolder;
    std::string contentFolder = kDefaultContentFolder;
    std::optional<std::string> serverUrl;
    std::optional<std::string> resourceUrl;

    // Empty error on success; otherwise a one-line reason and the options are not to be used.
    struct Result;
    static Result Parse(const std::vector<std::string>& arguments);

    static constexpr const char* kUsage = "usage: homedeco [--frames N] [--data DIR] [--content DIR] [--server URL [--resources URL]]";
};

struct LaunchOptions::Result {
    LaunchOptions options;
    std::string error;
};
