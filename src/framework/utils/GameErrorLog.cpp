/*
 * Line builds the text and Write sends it to the debug log, so a caller can also have the text
 * without logging it.
 */
#include "framework/utils/GameErrorLog.h"

#include <span>

#include "framework/DebugUtil.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"

std::string GameErrorLog::Line(std::string_view content, std::initializer_list<FormatArg> values) {
    std::string line = "异常：";
    line += content;
    for (const FormatArg& value : values) {
        line += ", ";
        // A span over this one value makes it argument {0} of its own format call.
        line += DotNetFormat::FormatList(Culture::Current(), "{0}", std::span<const FormatArg>(&value, 1));
    }
    return line;
}

void GameErrorLog::Write(std::string_view content, std::initializer_list<FormatArg> values) {
    MirelSDK::DebugUtil::LogError(Line(content, values));
}
