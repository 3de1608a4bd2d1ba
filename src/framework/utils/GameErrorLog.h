#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "framework/text/FormatArg.h"

// The game's error line (Global.LogError): "异常：", the content, then ", " and the text of each value in
// order, written to the debug log as an error (silent in release builds). Game, net and UI code share it.
class GameErrorLog {
public:
    static std::string Line(std::string_view content, std::initializer_list<FormatArg> values = {});
    static void Write(std::string_view content, std::initializer_list<FormatArg> values = {});
};
