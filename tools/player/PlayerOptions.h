#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"

// The player tool's command line: the script file first, then the executable's options (LaunchOptions,
// --frames excepted) and the tool's own "--clock MS", the instant in ms since 1970-01-01 UTC at which the
// wall clock starts, the in-process server's too (the current time without it).
struct PlayerOptions {
    static constexpr const char* kUsage =
        "usage: player SCRIPT [--data DIR] [--content DIR] [--server URL [--resources URL]] [--clock MS]";

    std::string script;
    LaunchOptions launch;
    std::optional<int64_t> clockMs;

    // Empty error on success; otherwise a one-line reason and the options are not to be used.
    struct Result;
    static Result Parse(const std::vector<std::string>& arguments);
};

struct PlayerOptions::Result {
    PlayerOptions options;
    std::string error;
};
