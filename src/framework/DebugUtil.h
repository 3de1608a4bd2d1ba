#pragma once

#include <string>
#include <string_view>

#include "framework/text/Culture.h"
#include "framework/text/DateTime.h"
#include "framework/text/DotNetFormat.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace MirelSDK {

// The SDK's debug log. Silent: every logging operation discards its input. Callable from any thread.
class DebugUtil {
public:
    static inline bool LogEnable = true;

    template <class... A>
    static void Log(A&&...) {}
    template <class... A>
    static void LogWarning(A&&...) {}
    template <class... A>
    static void LogError(A&&...) {}
    static void Assert(bool, std::string_view) {}
    static void FixMaterialInEditor(const engine::Ref<engine::SceneObject>&) {}

    // The local time "HH:mm:ss.fff" (en-US), a blank, then format filled with args.
    template <class... A>
    static std::string GetLogString(std::string_view format, A&&... args) {
        return _TimeStamp() + " " +
               DotNetFormat::Format(Culture::Current(), format, std::forward<A>(args)...);
    }

private:
    static std::string _TimeStamp();
};

}  // namespace MirelSDK
