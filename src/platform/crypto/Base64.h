#pragma once

#include <optional>
#include <string>

#include "platform/crypto/Bytes.h"

namespace engine::crypto {

// Standard alphabet (RFC 4648 section 4), "=" padding, no line breaks.
class Base64 {
public:
    static std::string Encode(ByteView bytes);
    static std::string Encode(std::string_view text) { return Encode(AsBytes(text)); }

    // Strict: nullopt for a length that is not a multiple of 4, a character outside the alphabet
    // (white space included), padding anywhere but at the end, or non-zero bits under the padding.
    static std::optional<Bytes> Decode(std::string_view text);
};

}  // namespace engine::crypto
