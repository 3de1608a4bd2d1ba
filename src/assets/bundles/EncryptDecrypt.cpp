/*
 * Enciphers and deciphers whole byte strings under one cached key. The text pair wraps the byte
 * pair with Base64, and both byte functions pass their AES result through Checked, which turns an
 * error into a CipherError. The key is read from the settings on first use, so calling Init
 * beforehand is optional.
 */
#include "assets/bundles/EncryptDecrypt.h"

#include "assets/bundles/CipherError.h"
#include "assets/settings/ConfigurationController.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"

using engine::crypto::Aes;
using engine::crypto::AesMode;
using engine::crypto::AesResult;
using engine::crypto::Bytes;

namespace {

constexpr size_t kKeySize = 16;

Bytes Checked(AesResult result) {
    if (!result)
        throw CipherError(std::string("fallback cipher: ") + engine::crypto::AesErrorText(result.error));
    return std::move(*result.bytes);
}

}  // namespace

void EncryptDecrypt::Init() {
    const std::string& setting = ConfigurationController::Instance().EncryptDecryptKey;
    // The size is checked before key_ is assigned, so a failed call leaves an earlier key in
    // place; a changed setting takes effect only after another Init.
    if (setting.size() != kKeySize) throw CipherError("fallback cipher: the key setting must be 16 bytes");
    key_ = Bytes(setting.begin(), setting.end());
}

const Bytes& EncryptDecrypt::Key() {
    if (!key_) Init();
    return *key_;
}

std::optional<Bytes> EncryptDecrypt::EncryptBytes(const std::optional<Bytes>& bytes) {
    if (!bytes) return std::nullopt;
    return Checked(Aes::Encrypt(AesMode::ECB, Key(), {}, *bytes));
}

std::optional<Bytes> EncryptDecrypt::DecryptBytes(const std::optional<Bytes>& bytes) {
    if (!bytes) return std::nullopt;
    return Checked(Aes::Decrypt(AesMode::ECB, Key(), {}, *bytes));
}

std::optional<std::string> EncryptDecrypt::Encrypt(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    const auto cipherText = EncryptBytes(Bytes(text->begin(), text->end()));
    // EncryptBytes gives null only for null input, so the dereference holds. For example, 5 text
    // bytes are padded to 16 and become 24 Base64 characters.
    return engine::crypto::Base64::Encode(*cipherText);
}

std::optional<std::string> EncryptDecrypt::Decrypt(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    auto cipherText = engine::crypto::Base64::Decode(*text);
    if (!cipherText) throw CipherError("fallback cipher: the text is not Base64");
    const auto plain = DecryptBytes(std::move(cipherText));
    return engine::crypto::ToText(*plain);
}
