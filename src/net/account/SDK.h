#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "net/account/GroupLogProvider.h"
#include "net/account/IDataStatProvider.h"
#include "net/account/IUserLogin.h"
#include "net/account/UserLoginDispatcher.h"
#include "platform/engine/Log.h"

namespace MirelSDK {
class IAPManager;
}

namespace Mirelkit {

class AdsEventDispatcher;
class AdsManager;

// The plug-in root: the outside services, published once the plug-in layer has started them (each stays
// null until its start step ran, and the configured ones only when configured). One process-wide
// instance, never destroyed; its start lives in the plug-in layer. Main thread only, except reads of the
// started services.
class SDK {
public:
    static SDK& GetInstance();

    // Nothing to clear.
    void Clear() {}

    // The text framed by two lines of 49 '*' above and below, after six blanks, the tag and six blanks,
    // through the engine log at the level of the tag. Never fails the caller.
    template <class... A>
    static void FormatDebug(std::string_view format, A&&... args) {
        Framed(engine::LogLevel::Info, "[Mirelkit log]", format, std::forward<A>(args)...);
    }
    template <class... A>
    static void FormatWarning(std::string_view format, A&&... args) {
        Framed(engine::LogLevel::Warning, "[Mirelkit warning]", format, std::forward<A>(args)...);
    }
    template <class... A>
    static void FormatError(std::string_view format, A&&... args) {
        Framed(engine::LogLevel::Error, "[Mirelkit error]", format, std::forward<A>(args)...);
    }

    // Start-up has been entered; set before anything else is done.
    bool m_Initialized = false;
    std::shared_ptr<UserLoginDispatcher> loginDispatcher;
    // The social login service.
    std::shared_ptr<IUserLogin> loginService;
    // The install-attribution service.
    std::shared_ptr<IDataStatProvider> dataProvider;
    // The analytics, crash and push service.
    std::shared_ptr<IDataStatProvider> servicesProvider;
    std::shared_ptr<AdsEventDispatcher> m_AdsDispather;
    std::shared_ptr<AdsManager> m_AdsManager;
    // Created empty and never filled.
    std::shared_ptr<GroupLogProvider> logService;
    std::shared_ptr<MirelSDK::IAPManager> iapManager;

private:
    static std::string Frame(std::string_view tag, std::string_view text);

    template <class... A>
    static void Framed(engine::LogLevel level, std::string_view tag, std::string_view format, A&&... args) {
        const std::string framed = Frame(tag, format);
        if constexpr (sizeof...(A) == 0) {
            engine::Log::Write(level, framed);
        } else {
            engine::Log::Write(level,
                               DotNetFormat::Format(Culture::Invariant(), framed, std::forward<A>(args)...));
        }
    }
};

}  // namespace Mirelkit
