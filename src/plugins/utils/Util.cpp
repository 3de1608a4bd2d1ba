/*
 * Maps fractions onto integer ranges, filters text by code point, and converts between lists of
 * fields and delimited text. Both decoders go through SplitAt and differ only in their delimiter.
 * EncodeStructString is the counterpart of DecodeStructString and calls it on its own result for
 * the log.
 */
#include "plugins/utils/Util.h"

#include <algorithm>
#include <cmath>

#include "framework/text/StringSplit.h"
#include "framework/text/Utf16.h"
#include "net/account/Constants.h"
#include "net/account/SDK.h"
#include "plugins/utils/CollectionExtensions.h"

namespace Mirelkit {

namespace {

// The last code point that UTF-16 writes as a single unit; higher ones take a surrogate pair.
constexpr char32_t kLastBasicPlaneCodePoint = 0xFFFF;

std::vector<std::string> SplitAt(const std::string& text, char delimiter) {
    std::vector<std::string> parts;
    // Settled before the splitter is asked, so that an empty text means no parts rather than one
    // empty part.
    if (text.empty()) return parts;
    // The parts are read as views and copied into strings, so the result may outlive the text.
    for (const std::string_view part : StringSplit::Split(text, delimiter)) parts.emplace_back(part);
    return parts;
}

}  // namespace

int Util::Float01MapToInteger(float value01, int a, int b) {
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    // With 0 and 10, a value of 0.25 gives ceil(2.5) = 3; 0 gives low itself, and the smaller and
    // larger bound may come in either order. Only the upper end is clamped.
    const int mapped = low + static_cast<int>(std::ceil(static_cast<float>(high - low) * value01));
    return std::min(mapped, high);
}

std::string Util::RemoveEmojiFromString(const std::string& text) {
    if (text.empty()) return text;
    std::u32string codePoints = Utf16::ToCodePoints(text);
    std::erase_if(codePoints, [](char32_t codePoint) { return codePoint > kLastBasicPlaneCodePoint; });
    return Utf16::FromCodePoints(codePoints);
}

std::vector<std::string> Util::DecodeEngineMessage(const std::string& msg) {
    return SplitAt(msg, Constants::kEngineSendMessageDelimiter);
}

std::vector<std::string> Util::DecodeStructString(const std::string& text) {
    return SplitAt(text, Constants::kStructDelimiter);
}

std::string Util::EncodeStructString(const std::vector<std::string>& fields) {
    SDK::FormatDebug("EncodeStructString:{0}", CollectionExtensions::ToStringEx(fields, "struct"));
    std::string joined;
    for (size_t i = 0; i < fields.size(); ++i) {
        // The delimiter goes before each field but the first. Fields are joined unescaped, so a
        // field must not contain it; an empty list and a single empty field both give "".
        if (i > 0) joined += Constants::kStructDelimiter;
        joined += fields[i];
    }
    SDK::FormatDebug("After EncodeStructString:{0}",
                     CollectionExtensions::ToStringEx(DecodeStructString(joined), "struct"));
    return joined;
}

}  // namespace Mirelkit
