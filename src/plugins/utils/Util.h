#pragma once

#include <string>

namespace Mirelkit {

class Util {
public:
    // low + ceiling((high - low) * value01), at most high, where low and high are the smaller and the
    // larger of a and b.
    static int Float01MapToInteger(float value01, int a, int b);

    // The text without its emoji. The rule drops UTF-16 surrogates; on UTF-8 text that means every code
    // point above U+FFFF is dropped. An empty text is returned as it came.
    static std::string RemoveEmojiFromString(const std::string& text);
};

}  // namespace Mirelkit
