#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Mirelkit {

// An error report handed to the log services.
struct PARAMErrorReport {
    std::string logFilePath;
    std::string reason;
    std::vector<std::string> stackTrace;
    std::string gameVersion;
    int urgentLevel = 0;  // a kUrgentLevel… of Constants
    std::string userId;
    std::string userContact;
    int64_t utcTimeInSeconds = 0;
    std::string description;
};

}  // namespace Mirelkit
