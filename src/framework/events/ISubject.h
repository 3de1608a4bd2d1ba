#pragma once

#include <string>
#include <string_view>

namespace MirelSDK {

// An event that can be delivered to its subscribers.
class ISubject {
public:
    virtual ~ISubject() = default;
    virtual void Trigger() = 0;

protected:
    // A handler that throws is logged; delivery goes on with the next handler.
    static void LogHandlerFailure(const std::string& eventName, std::string_view reason);
};

}  // namespace MirelSDK
