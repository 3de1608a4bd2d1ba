#pragma once

#include <string>

#include "net/account/IServiceProvider.h"
#include "net/account/PARAMErrorReport.h"

namespace Mirelkit {

// A service that takes log files and error reports.
class ILogProvider : public IServiceProvider {
public:
    virtual void SendLog(const std::string& logFilePath) = 0;
    virtual void SendErrorReport(const PARAMErrorReport& report) = 0;
};

}  // namespace Mirelkit
