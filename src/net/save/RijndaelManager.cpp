/*
 * Enciphers and deciphers the save's texts with AES in CBC mode, using a key and IV held as base64
 * in ConfigurationController. InitImmediately hands both directions to Utils, through which the
 * stored settings reach them. Unusable settings or empty input raise std::invalid_argument, and a
 * failure of the cipher itself raises RijndaelError.
 */
#include "net/save/RijndaelManager.h"

#include <optional>
#include <stdexcept>

#include "assets/settings/ConfigurationController.h"
#include "assets/settings/SettingsAssetError.h"
#include "framework/utils/Utils.h"
#include "net/save/RijndaelError.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"

namespace MirelSDK {

namespace {

// Sizes in bytes after decoding: 32 makes this AES-256, and 16 is the AES block size, which CBC
// needs for its IV. In padded base64 they take 44 and 24 characters.
constexpr size_t kKeySize = 32;
constexpr size_t kIvSize = 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct CipherSecrets {
    engine::crypto::Bytes key;
    engine::crypto::Bytes iv;
};

// One setting's bytes; the error names the argument, never the value.
engine::crypto::Bytes DecodeSecret(const std::string& setting, size_t size, const char* argument) {
    const std::optional<engine::crypto::Bytes> bytes = engine::crypto::Base64::Decode(setting);
    if (!bytes || bytes->empty())
        throw std::invalid_argument(std::string(argument) + ": missing or not base64");
    if (bytes->size() != size)
        throw std::invalid_argument(std::string(argument) + ": must be " + std::to_string(size) + " bytes");
    return *bytes;
}

CipherSecrets ReadSecrets() {
    try {
        const ConfigurationController& settings = ConfigurationController::Instance();
        return {DecodeSecret(settings.StorageCipherKey, kKeySize, "Key"),
                DecodeSecret(settings.StorageCipherIV, kIvSize, "IV")};
    } catch (const SettingsAssetError& error) {
        // Settings that cannot be loaded are reported like a bad key, so callers meet one
        // exception type for both.
        throw std::invalid_argument(std::string("Key: ") + error.what());
    }
}

engine::crypto::Bytes Checked(const engine::crypto::AesResult& result) {
    if (!result) throw RijndaelError(result.error);
    return *result;
}

engine::crypto::Bytes Encrypt(const CipherSecrets& secrets, std::string_view plainText) {
    if (plainText.empty()) throw std::invalid_argument("plainText");
    return Checked(engine::crypto::Aes::Encrypt(engine::crypto::AesMode::CBC, secrets.key, secrets.iv,
                                                engine::crypto::AsBytes(plainText)));
}

}  // namespace

void RijndaelManager::InitImmediately() {
    Utils::SetLocalCipher({
        .encrypt = [](std::string_view plainText) { return Instance()->EncryptStringToBytes(plainText); },
        .decrypt =
            [](engine::crypto::ByteView cipherText) {
                return Instance()->DecryptStringFromBytes(cipherText);
            },
    });
}

engine::crypto::Bytes RijndaelManager::EncryptStringToBytes(std::string_view plainText) const {
    // Checked before the settings are read, so empty text is reported as such even when the key is
    // missing. Encrypt repeats the check for texts that come through Encryptor.
    if (plainText.empty()) throw std::invalid_argument("plainText");
    return Encrypt(ReadSecrets(), plainText);
}

std::function<engine::crypto::Bytes(std::string_view)> RijndaelManager::Encryptor() const {
    // The secrets are read once and kept in the function, so it can encipher many texts without
    // decoding the settings each time, and it stays with that key if they change later.
    return [secrets = ReadSecrets()](std::string_view plainText) { return Encrypt(secrets, plainText); };
}

std::string RijndaelManager::DecryptStringFromBytes(engine::crypto::ByteView cipherText) const {
    if (cipherText.empty()) throw std::invalid_argument("cipherText");
    const CipherSecrets secrets = ReadSecrets();
    std::string text = engine::crypto::ToText(Checked(
        engine::crypto::Aes::Decrypt(engine::crypto::AesMode::CBC, secrets.key, secrets.iv, cipherText)));
    // Only one leading mark is dropped: the bytes EF BB BF 7B 7D come back as {}.
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return text;
}

}  // namespace MirelSDK
