#pragma once

#include <optional>

#include "platform/crypto/Bytes.h"

namespace engine::crypto {

enum class AesMode { CBC, ECB, CFB128 };

// PKCS7 pads to the 16-byte block in every mode, CFB128 included; None leaves the length alone
// (CBC and ECB then need whole blocks).
enum class AesPadding { PKCS7, None };

enum class AesError { None, BadKeySize, BadIvSize, BadLength, BadPadding, CipherFailure };

const char* AesErrorText(AesError error);

struct AesResult {
    std::optional<Bytes> bytes;
    AesError error = AesError::None;

    explicit operator bool() const { return bytes.has_value(); }
    const Bytes& operator*() const { return *bytes; }
    const Bytes* operator->() const { return &*bytes; }
};

// AES with a 16, 24 or 32-byte key; CBC and CFB128 take a 16-byte IV, ECB ignores it.
// Every failure comes back as an AesError; nothing throws.
class Aes {
public:
    static constexpr size_t BlockSize = 16;

    static AesResult Encrypt(AesMode mode, ByteView key, ByteView iv, ByteView plain,
                             AesPadding padding = AesPadding::PKCS7);
    static AesResult Decrypt(AesMode mode, ByteView key, ByteView iv, ByteView cipherText,
                             AesPadding padding = AesPadding::PKCS7);
};

}  // namespace engine::crypto
