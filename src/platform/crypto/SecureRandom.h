#pragma once

#include <optional>

#include "platform/crypto/Bytes.h"

namespace engine::crypto {

// Bytes from the operating system's cryptographic generator (through OpenSSL).
class SecureRandom {
public:
    // False when the generator could not deliver; the buffer is then not to be used.
    static bool Fill(std::span<uint8_t> buffer);
    static std::optional<Bytes> Generate(size_t count);
};

}  // namespace engine::crypto
