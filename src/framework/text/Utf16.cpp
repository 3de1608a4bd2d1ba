/*
 * Converts between UTF-8, UTF-16 and raw little-endian bytes. UTF-8 decoding and encoding are left
 * to engine::Utf8, while surrogate pairs and byte order are worked out here.
 */
#include "framework/text/Utf16.h"

#include "platform/text/Utf8.h"

namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::u16string Utf16::FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char32_t cp : ToCodePoints(text)) {
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // The offset above 0x10000 has 20 bits, ten for each surrogate. U+1F600 has the offset
            // 0xF600, giving 0xD83D and 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Utf16::ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // An unpaired surrogate is no code point; Append writes U+FFFD for it.
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // The pre-increment consumes the low surrogate too, so the loop does not visit it
            // again as an unpaired unit.
            const char32_t low = text[++i];
            engine::Utf8::Append(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (low - 0xDC00));
        } else {
            engine::Utf8::Append(out, unit);
        }
    }
    return out;
}

std::u32string Utf16::ToCodePoints(std::string_view text) {
    return engine::Utf8::ToCodePoints(text);
}

std::string Utf16::FromCodePoints(std::u32string_view codePoints) {
    return engine::Utf8::FromCodePoints(codePoints);
}

engine::crypto::Bytes Utf16::ToLittleEndianBytes(std::u16string_view text) {
    engine::crypto::Bytes bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        // Low byte first on any host: 0x20AC becomes AC 20.
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

std::u16string Utf16::FromLittleEndianBytes(engine::crypto::ByteView bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // Testing i + 1 keeps both reads in range and, unlike size() - 1, cannot wrap on empty input.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    return text;
}
