/*
 * Converts between bytes and Base64 text with OpenSSL's block functions. Decode checks the text
 * itself first, because EVP_DecodeBlock trims white space at the ends and ignores the bits under
 * the padding.
 */
#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

#include <array>

namespace engine::crypto {
namespace {

constexpr int NotInAlphabet = -1;

constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    table.fill(NotInAlphabet);
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}

constexpr std::array<int, 256> decodeTable = MakeDecodeTable();

int ValueOf(char c) {
    // Where char is signed, a character above 127 would be a negative index without the cast.
    return decodeTable[static_cast<unsigned char>(c)];
}

size_t PaddingCount(std::string_view text) {
    if (text.ends_with("==")) return 2;
    if (text.ends_with("=")) return 1;
    return 0;
}

// The padding may only fill the end of the last group, and the bits it hides must be zero.
bool IsCanonical(std::string_view text) {
    const size_t padding = PaddingCount(text);
    const std::string_view data = text.substr(0, text.size() - padding);
    for (char c : data) {
        if (ValueOf(c) == NotInAlphabet) return false;
    }
    if (padding == 0) return true;
    // Decode has made sure of a multiple of 4, so at least two characters remain here.
    const int lastValue = ValueOf(data.back());
    // Two "=" leave 4 unused bits, one leaves 2: "QQ==" passes since Q is 16, "QR==" fails since R
    // is 17.
    const int unusedBitsMask = padding == 2 ? 0x0f : 0x03;
    return (lastValue & unusedBitsMask) == 0;
}

}  // namespace

std::string Base64::Encode(ByteView bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

std::optional<Bytes> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0 || !IsCanonical(text)) return std::nullopt;
    Bytes bytes(text.size() / 4 * 3);
    const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes: "QQ==" yields 3, less 2 leaves 1.
    bytes.resize(static_cast<size_t>(written) - PaddingCount(text));
    return bytes;
}

}  // namespace engine::crypto
