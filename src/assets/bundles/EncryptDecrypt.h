#pragma once

#include <optional>
#include <string>

#include "platform/crypto/Bytes.h"

// The fallback cipher of bundle files and the plug-in configuration: AES-128, ECB, PKCS7 padding. The
// key is the 16-byte UTF-8 text of the build setting ConfigurationController.EncryptDecryptKey, read by
// Init. Failures throw CipherError. Main thread only.
class EncryptDecrypt {
public:
    static void Init();

    // Null for null input.
    static std::optional<engine::crypto::Bytes> EncryptBytes(
        const std::optional<engine::crypto::Bytes>& bytes);
    static std::optional<engine::crypto::Bytes> DecryptBytes(
        const std::optional<engine::crypto::Bytes>& bytes);
    // Null for an empty or absent text; Base64 of the enciphered UTF-8 bytes, and back.
    static std::optional<std::string> Encrypt(const std::optional<std::string>& text);
    static std::optional<std::string> Decrypt(const std::optional<std::string>& text);

private:
    static const engine::crypto::Bytes& Key();

    static inline std::optional<engine::crypto::Bytes> key_;
};
