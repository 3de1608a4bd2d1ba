#pragma once

#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

// Conversions between the game's UTF-8 texts and UTF-16 code units. Malformed UTF-8 and unpaired
// surrogates become U+FFFD.
class Utf16 {
public:
    static std::u16string FromUtf8(std::string_view text);
    static std::string ToUtf8(std::u16string_view text);
    // Unicode code points of a UTF-8 text, and back.
    static std::u32string ToCodePoints(std::string_view text);
    static std::string FromCodePoints(std::u32string_view codePoints);
    // UTF-16 little-endian bytes, two per code unit, no byte-order mark.
    static engine::crypto::Bytes ToLittleEndianBytes(std::u16string_view text);
    // An odd trailing byte is dropped.
    static std::u16string FromLittleEndianBytes(engine::crypto::ByteView bytes);
};
