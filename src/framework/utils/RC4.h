#pragma once

#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

// The RC4 stream cipher: key schedule over the whole key, key stream used from its first byte, a fresh
// state per call (so Encrypt and Decrypt are one operation). An empty key throws std::invalid_argument.
class RC4 {
public:
    static engine::crypto::Bytes Encrypt(engine::crypto::ByteView key, engine::crypto::ByteView data);
    static engine::crypto::Bytes Decrypt(engine::crypto::ByteView key, engine::crypto::ByteView data);

    // Text form: key and data as UTF-16 little-endian, the cipher text as standard Base64.
    static std::string Encrypt(std::string_view key, std::string_view data);
    // Throws std::invalid_argument when `data` is not standard Base64.
    static std::string Decrypt(std::string_view key, std::string_view data);
};
