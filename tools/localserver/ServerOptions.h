#pragma once

#include <string>
#include <vector>

namespace localserver {

// The command line of the localserver executable: "[--port N] [--db FILE]".
struct ServerOptions {
    static constexpr const char* kUsage = "usage: localserver [--port N] [--db FILE]";

    int port = 8080;
    std::string database = "localserver.sqlite";

    struct Result;
    static Result Parse(const std::vector<std::string>& arguments);
};

// The options read, or why they could not be (then `error` is not empty).
struct ServerOptions::Result {
    ServerOptions options;
    std::string error;
};

}  // namespace localserver
