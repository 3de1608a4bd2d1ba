#pragma once

#include <string>
#include <vector>

namespace Mirelkit {

class Util {
public:
    // low + ceiling((high - low) * value01), at most high, where low and high are the smaller and the
    // larger of a and b.
    static int Float01MapToInteger(float value01, int a, int b);

    // The text without its emoji. The rule drops UTF-16 surrogates; on UTF-8 text that means every code
    // point above U+FFFF is dropped. An empty text is returned as it came.
    static std::string RemoveEmojiFromString(const std::string& text);

    // The parts of a plug-in message, split at Constants::kEngineSendMessageDelimiter; none for "".
    static std::vector<std::string> DecodeEngineMessage(const std::string& msg);
    // The fields of a record text, split at Constants::kStructDelimiter; none for "".
    static std::vector<std::string> DecodeStructString(const std::string& text);
    // The fields joined with Constants::kStructDelimiter; logs the fields and the joined text split again.
    static std::string EncodeStructString(const std::vector<std::string>& fields);
};

}  // namespace Mirelkit
