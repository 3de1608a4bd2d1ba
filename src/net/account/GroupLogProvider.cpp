/*
 * Fans each log call out to the group's members through one shared loop, which checks a member's
 * type just before calling it.
 */
#include "net/account/GroupLogProvider.h"

#include <stdexcept>

#include "net/account/ILogProvider.h"

namespace Mirelkit {

template <class Call>
void GroupLogProvider::ForEachLogProvider(const Call& call) {
    // The loop walks m_AllService itself, so a call must not add or remove members.
    for (const auto& member : m_AllService) {
        auto* log = dynamic_cast<ILogProvider*>(member.get());
        if (log == nullptr) throw std::logic_error("GroupLogProvider: a member is not a log provider");
        call(*log);
    }
}

void GroupLogProvider::SendLog(const std::string& logFilePath) {
    ForEachLogProvider([&](ILogProvider& log) { log.SendLog(logFilePath); });
}

void GroupLogProvider::SendErrorReport(const PARAMErrorReport& report) {
    ForEachLogProvider([&](ILogProvider& log) { log.SendErrorReport(report); });
}

}  // namespace Mirelkit
