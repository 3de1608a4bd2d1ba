/*
 * XORs data with the RC4 key stream, in a byte form and a text form built on it. Text becomes
 * UTF-16 bytes, is enciphered and then Base64 encoded; decryption takes these steps backwards.
 * Applying the same key stream twice restores the data, so both directions end in EncryptOutput.
 */
#include "framework/utils/RC4.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "framework/text/Utf16.h"
#include "platform/crypto/Base64.h"

using engine::crypto::Bytes;
using engine::crypto::ByteView;

namespace {

// The UTF-16 little-endian bytes of a text, the form keys and plain texts are ciphered in.
Bytes Utf16Bytes(std::string_view text) {
    return Utf16::ToLittleEndianBytes(Utf16::FromUtf8(text));
}

}  // namespace

RC4::State RC4::EncryptInitalize(ByteView key) {
    State s;
    // Starts as the values 0 to 255 in order; only swaps follow, so the state keeps each value
    // exactly once.
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<uint8_t>(i);
    for (size_t i = 0, j = 0; i < s.size(); ++i) {
        // The key repeats until all 256 steps are done. The modulo needs a key that is not empty,
        // which Encrypt checks first.
        j = (j + s[i] + key[i % key.size()]) & 0xFF;
        Swap(s, i, j);
    }
    return s;
}

Bytes RC4::EncryptOutput(ByteView key, ByteView data) {
    State s = EncryptInitalize(key);
    Bytes out(data.size());
    uint8_t i = 0;
    uint8_t j = 0;
    for (size_t n = 0; n < data.size(); ++n) {
        // Both indices are uint8_t and wrap from 255 to 0, so they stay inside the state. i is
        // raised before use: the first byte reads s[1].
        j = static_cast<uint8_t>(j + s[++i]);
        Swap(s, i, j);
        out[n] = data[n] ^ s[static_cast<uint8_t>(s[i] + s[j])];
    }
    return out;
}

void RC4::Swap(State& s, size_t i, size_t j) {
    std::swap(s[i], s[j]);
}

Bytes RC4::Encrypt(ByteView key, ByteView data) {
    if (key.empty()) throw std::invalid_argument("RC4 key must not be empty");
    return EncryptOutput(key, data);
}

Bytes RC4::Decrypt(ByteView key, ByteView data) {
    return Encrypt(key, data);
}

std::string RC4::Encrypt(std::string_view key, std::string_view data) {
    return engine::crypto::Base64::Encode(Encrypt(Utf16Bytes(key), Utf16Bytes(data)));
}

std::string RC4::Decrypt(std::string_view key, std::string_view data) {
    const auto cipher = engine::crypto::Base64::Decode(data);
    if (!cipher) throw std::invalid_argument("RC4 cipher text is not standard Base64");
    return Utf16::ToUtf8(Utf16::FromLittleEndianBytes(Encrypt(Utf16Bytes(key), *cipher)));
}
