/*
 * Encrypts and decrypts bytes or text with AES in CFB-128 mode, reading the key from the provider
 * on each call. Encryption puts a random block before the plaintext, and decryption consumes it
 * and returns only the plaintext. Cipher and random-source failures surface as AESUtilsError.
 */
#include "framework/sdkfiles/AESUtils.h"

#include "platform/crypto/SecureRandom.h"

namespace MirelSDK {

using engine::crypto::Aes;
using engine::crypto::AesError;
using engine::crypto::AesMode;
using engine::crypto::AesPadding;
using engine::crypto::AesResult;
using engine::crypto::Bytes;
using engine::crypto::ByteView;

namespace {

Bytes Unwrap(AesResult result) {
    if (!result) throw AESUtilsError(result.error);
    return std::move(*result.bytes);
}

}  // namespace

AESUtilsError::AESUtilsError(AesError error)
    : std::runtime_error(engine::crypto::AesErrorText(error)), _error(error) {}

void AESUtils::SetKeyProvider(KeyProvider provider) {
    s_keyProvider = std::move(provider);
}

std::string AESUtils::_Key() {
    return s_keyProvider ? s_keyProvider() : std::string();
}

Bytes AESUtils::AESEncrypt(std::string_view plainText) {
    return AESEncrypt(engine::crypto::AsBytes(plainText));
}

Bytes AESUtils::AESEncrypt(ByteView byteArray) {
    const std::string key = _Key();
    std::optional<Bytes> stream = engine::crypto::SecureRandom::Generate(Aes::BlockSize);
    if (!stream) throw AESUtilsError(AesError::CipherFailure);
    const Bytes iv = *stream;
    // A 5-byte text makes 16 + 5 = 21 bytes, which the padding brings to 32.
    stream->insert(stream->end(), byteArray.begin(), byteArray.end());
    return Unwrap(
        Aes::Encrypt(AesMode::CFB128, engine::crypto::AsBytes(key), iv, *stream, AesPadding::PKCS7));
}

Bytes AESUtils::AESDecryptBytes(ByteView encryptedArray) {
    const std::string key = _Key();
    // Without this test, first and subspan would run past a short input.
    if (encryptedArray.size() < Aes::BlockSize) throw AESUtilsError(AesError::BadLength);
    // In CFB each block needs only the ciphertext block before it, so the first one serves as
    // vector and the random block itself is dropped.
    const ByteView iv = encryptedArray.first(Aes::BlockSize);
    const ByteView body = encryptedArray.subspan(Aes::BlockSize);
    return Unwrap(Aes::Decrypt(AesMode::CFB128, engine::crypto::AsBytes(key), iv, body, AesPadding::PKCS7));
}

std::string AESUtils::AESDecrypt(ByteView encryptedArray) {
    return engine::crypto::ToText(AESDecryptBytes(encryptedArray));
}

}  // namespace MirelSDK
