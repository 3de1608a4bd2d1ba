#pragma once

#include <string>

#include "net/account/GroupServiceProvider.h"
#include "net/account/PARAMErrorReport.h"

namespace Mirelkit {

// A group of log services: each call goes to every member in list order. A member that is not an
// ILogProvider throws std::logic_error when reached; the members before it have been called.
class GroupLogProvider : public GroupServiceProvider {
public:
    void SendLog(const std::string& logFilePath);
    void SendErrorReport(const PARAMErrorReport& report);

private:
    template <class Call>
    void ForEachLogProvider(const Call& call);
};

}  // namespace Mirelkit
