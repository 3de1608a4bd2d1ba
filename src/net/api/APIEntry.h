#pragma once

#include <string>

namespace MirelSDK {

// One server endpoint: where and how a request type is sent.
struct APIEntry {
    // Path appended to the configured server address.
    std::string uri = "/";
    // Logical method ("GET", "POST", "PUT"), sent as "x-method"; the transport is always POST.
    std::string method = "POST";
    // As listed; the request address takes its scheme from the configured server address.
    std::string scheme = "https";
    // Seconds; the pipeline uses the larger of this and the configured server time-out.
    int timeout = 10;
    // The request body may be compressed.
    bool gzip = false;
    // Sent whatever the login state.
    bool ignoreAuth = false;
};

}  // namespace MirelSDK
