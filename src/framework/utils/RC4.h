#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

private:
    using State = std::array<uint8_t, 256>;

    // The state after the key schedule.
    static State EncryptInitalize(engine::crypto::ByteView key);
    // The enciphered bytes, from a fresh state.
    static engine::crypto::Bytes EncryptOutput(engine::crypto::ByteView key, engine::crypto::ByteView data);
    static void Swap(State& s, size_t i, size_t j);
};
