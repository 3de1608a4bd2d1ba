#include "plugins/utils/Util.h"

#include <algorithm>
#include <cmath>

#include "framework/text/Utf16.h"

namespace Mirelkit {

namespace {

constexpr char32_t kLastBasicPlaneCodePoint = 0xFFFF;

}  // namespace

int Util::Float01MapToInteger(float value01, int a, int b) {
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    const int mapped = low + static_cast<int>(std::ceil(static_cast<float>(high - low) * value01));
    return std::min(mapped, high);
}

std::string Util::RemoveEmojiFromString(const std::string& text) {
    if (text.empty()) return text;
    std::u32string codePoints = Utf16::ToCodePoints(text);
    std::erase_if(codePoints, [](char32_t codePoint) { return codePoint > kLastBasicPlaneCodePoint; });
    return Utf16::FromCodePoints(codePoints);
}

}  // namespace Mirelkit
