/*
 * Turns each byte into two digits by table lookup, high half first, so 0x3f becomes "3f"; empty
 * input gives empty text.
 */
#include "platform/crypto/Hex.h"

namespace engine::crypto {

std::string Hex::Encode(ByteView bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0f]);
    }
    return text;
}

}  // namespace engine::crypto
