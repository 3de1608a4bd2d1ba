/*
 * Formats the current time, to the millisecond, for GetLogString's prefix.
 */
#include "framework/DebugUtil.h"

namespace MirelSDK {

std::string DebugUtil::_TimeStamp() {
    return DotNetFormat::FormatDateTime(Culture::EnUS(), DateTime::Now(), "HH:mm:ss.fff");
}

}  // namespace MirelSDK
