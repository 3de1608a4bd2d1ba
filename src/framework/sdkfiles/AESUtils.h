#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/crypto/Aes.h"
#include "platform/crypto/Bytes.h"

namespace MirelSDK {

// Why an AESUtils operation failed: the cipher's error (bad key size, bad length, bad padding, ...).
class AESUtilsError : public std::runtime_error {
public:
    explicit AESUtilsError(engine::crypto::AesError error);
    engine::crypto::AesError Error() const { return _error; }

private:
    engine::crypto::AesError _error;
};

// AES-CFB-128 with the build settings' AES key (16, 24 or 32 UTF-8 bytes select AES-128/192/256).
// Ciphertext: the encrypted random vector as the first block, then the encrypted PKCS#7-padded plaintext;
// the first ciphertext block is the vector of the rest. Failures throw AESUtilsError.
class AESUtils {
public:
    // Filled by the settings layer at start-up with a reader of ConfigurationController's _AesKey; read on
    // every call. Unset, the key is empty and every operation fails with a bad key size.
    using KeyProvider = std::function<std::string()>;
    static void SetKeyProvider(KeyProvider provider);

    static engine::crypto::Bytes AESEncrypt(std::string_view plainText);
    static engine::crypto::Bytes AESEncrypt(engine::crypto::ByteView byteArray);
    // Fails on fewer than 32 bytes, a length that is not a whole number of blocks, or broken padding.
    static engine::crypto::Bytes AESDecryptBytes(engine::crypto::ByteView encryptedArray);
    static std::string AESDecrypt(engine::crypto::ByteView encryptedArray);

private:
    static std::string _Key();

    static inline KeyProvider s_keyProvider;
};

}  // namespace MirelSDK
