#pragma once

#include <string>

#include "platform/crypto/Bytes.h"

namespace engine::crypto {

// One-shot digests: raw bytes (16 for MD5, 20 for SHA-1) or lower-case hexadecimal text.
class Hash {
public:
    static Bytes Md5(ByteView data);
    static Bytes Md5(std::string_view text) { return Md5(AsBytes(text)); }
    static std::string Md5Hex(ByteView data);
    static std::string Md5Hex(std::string_view text) { return Md5Hex(AsBytes(text)); }

    static Bytes Sha1(ByteView data);
    static Bytes Sha1(std::string_view text) { return Sha1(AsBytes(text)); }
    static std::string Sha1Hex(ByteView data);
    static std::string Sha1Hex(std::string_view text) { return Sha1Hex(AsBytes(text)); }
};

}  // namespace engine::crypto
