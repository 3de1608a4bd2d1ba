/*
 * Fills buffers from OpenSSL's RAND_bytes, and Generate hands out bytes only if the whole fill
 * succeeded.
 */
#include "platform/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace engine::crypto {

bool SecureRandom::Fill(std::span<uint8_t> buffer) {
    while (!buffer.empty()) {
        // RAND_bytes takes an int length, so larger buffers are filled in pieces.
        const size_t chunk = std::min<size_t>(buffer.size(), INT_MAX);
        if (RAND_bytes(buffer.data(), static_cast<int>(chunk)) != 1) return false;
        buffer = buffer.subspan(chunk);
    }
    return true;
}

std::optional<Bytes> SecureRandom::Generate(size_t count) {
    Bytes bytes(count);
    if (!Fill(bytes)) return std::nullopt;
    return bytes;
}

}  // namespace engine::crypto
