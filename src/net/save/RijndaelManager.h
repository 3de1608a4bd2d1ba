#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/Manager.h"
#include "platform/crypto/Bytes.h"
#include "platform/engine/TypeName.h"

namespace MirelSDK {

// The cipher of the stored save and of Utils::SaveToLocal / ReadFromLocal: AES-256-CBC with PKCS7
// padding under one key and IV, read on every call from the build settings (ConfigurationController's
// StorageCipherKey and StorageCipherIV, base64 of 32 and 16 bytes). Neither value is ever logged.
// Neither operation catches anything.
class RijndaelManager : public Manager<RijndaelManager> {
public:
    // Becomes the cipher of Utils::SaveToLocal / ReadFromLocal.
    void InitImmediately() override;

    // The UTF-8 bytes of `plainText` (no byte-order mark), enciphered. Throws std::invalid_argument naming
    // "plainText" for an empty text, "Key" or "IV" for a missing, undecodable or wrongly sized setting.
    engine::crypto::Bytes EncryptStringToBytes(std::string_view plainText) const;
    // EncryptStringToBytes under the key and IV read now, callable on any thread. Throws as above for a bad
    // setting now, and for an empty text when called.
    std::function<engine::crypto::Bytes(std::string_view plainText)> Encryptor() const;
    // The deciphered bytes as text, a leading UTF-8 byte-order mark dropped. Throws std::invalid_argument
    // naming "cipherText" for empty input ("Key"/"IV" as above) and RijndaelError when the bytes do not
    // decipher (wrong length, wrong key, bad padding).
    std::string DecryptStringFromBytes(engine::crypto::ByteView cipherText) const;
};

ENGINE_TYPE_NAME(RijndaelManager, "MirelSDK.Storage.RijndaelManager")

}  // namespace MirelSDK
