/*
 * Encrypts and decrypts whole buffers in one call through OpenSSL's EVP interface. Both directions
 * check key and IV sizes first, then lengths where they matter, and only then reach Run, which
 * relies on those checks for a non-null cipher and whole blocks. Padding is added and removed here
 * rather than by OpenSSL, so it works the same in CFB128, where OpenSSL would add none. Failures
 * travel back as an AesError with no bytes.
 */
#include "platform/crypto/Aes.h"

#include <openssl/evp.h>

#include <memory>

namespace engine::crypto {
namespace {

// Returns null for any other key size, which CheckParameters turns into BadKeySize. A mode that is
// neither CBC nor ECB ends up as CFB128.
const EVP_CIPHER* CipherFor(AesMode mode, size_t keySize) {
    switch (keySize) {
        case 16:
            return mode == AesMode::CBC   ? EVP_aes_128_cbc()
                   : mode == AesMode::ECB ? EVP_aes_128_ecb()
                                          : EVP_aes_128_cfb128();
        case 24:
            return mode == AesMode::CBC   ? EVP_aes_192_cbc()
                   : mode == AesMode::ECB ? EVP_aes_192_ecb()
                                          : EVP_aes_192_cfb128();
        case 32:
            return mode == AesMode::CBC   ? EVP_aes_256_cbc()
                   : mode == AesMode::ECB ? EVP_aes_256_ecb()
                                          : EVP_aes_256_cfb128();
        default:
            return nullptr;
    }
}

AesResult Failure(AesError error) {
    return {std::nullopt, error};
}

bool NeedsWholeBlocks(AesMode mode) {
    return mode != AesMode::CFB128;
}

// The key is judged first, so a call with both sizes wrong reports BadKeySize.
AesError CheckParameters(AesMode mode, ByteView key, ByteView iv) {
    if (!CipherFor(mode, key.size())) return AesError::BadKeySize;
    if (mode != AesMode::ECB && iv.size() != Aes::BlockSize) return AesError::BadIvSize;
    return AesError::None;
}

// Adds 1 to 16 bytes, each holding the count: 20 bytes gain twelve 0x0c bytes to reach 32, and 16
// bytes gain a full block, so RemovePadding has a count to read even then.
void AppendPadding(Bytes& data) {
    const size_t count = Aes::BlockSize - data.size() % Aes::BlockSize;
    data.insert(data.end(), count, static_cast<uint8_t>(count));
}

bool RemovePadding(Bytes& data) {
    if (data.empty() || data.size() % Aes::BlockSize != 0) return false;
    const size_t count = data.back();
    if (count == 0 || count > Aes::BlockSize) return false;
    // Differing bits are collected, so the loop reads all the padding bytes before the verdict.
    // For 32 bytes ending in 0x0c, indexes 20 to 31 must all equal 0x0c, and 20 bytes remain.
    uint8_t mismatch = 0;
    for (size_t i = data.size() - count; i < data.size(); ++i) mismatch |= data[i] ^ data.back();
    if (mismatch != 0) return false;
    data.resize(data.size() - count);
    return true;
}

// Runs the raw cipher (OpenSSL's own padding off) over the whole input.
AesResult Run(AesMode mode, ByteView key, ByteView iv, ByteView input, bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    const uint8_t* ivData = mode == AesMode::ECB ? nullptr : iv.data();
    if (!context ||
        EVP_CipherInit_ex(context.get(), CipherFor(mode, key.size()), nullptr, key.data(), ivData,
                          encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
        return Failure(AesError::CipherFailure);
    }
    // EVP_CipherUpdate may write up to one block more than its input, so the buffer has that much
    // room and is cut to the real size below.
    Bytes output(input.size() + Aes::BlockSize);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        return Failure(AesError::CipherFailure);
    }
    output.resize(static_cast<size_t>(written + finalWritten));
    return {std::move(output), AesError::None};
}

}  // namespace

const char* AesErrorText(AesError error) {
    switch (error) {
        case AesError::None:
            return "no error";
        case AesError::BadKeySize:
            return "AES key must be 16, 24 or 32 bytes";
        case AesError::BadIvSize:
            return "AES IV must be 16 bytes";
        case AesError::BadLength:
            return "AES input length is not a whole number of blocks";
        case AesError::BadPadding:
            return "AES padding is invalid";
        case AesError::CipherFailure:
            return "AES cipher failed";
    }
    return "unknown AES error";
}

AesResult Aes::Encrypt(AesMode mode, ByteView key, ByteView iv, ByteView plain, AesPadding padding) {
    if (AesError error = CheckParameters(mode, key, iv); error != AesError::None) return Failure(error);
    if (padding == AesPadding::None) {
        if (NeedsWholeBlocks(mode) && plain.size() % BlockSize != 0) return Failure(AesError::BadLength);
        return Run(mode, key, iv, plain, true);
    }
    Bytes padded(plain.begin(), plain.end());
    AppendPadding(padded);
    return Run(mode, key, iv, padded, true);
}

AesResult Aes::Decrypt(AesMode mode, ByteView key, ByteView iv, ByteView cipherText, AesPadding padding) {
    if (AesError error = CheckParameters(mode, key, iv); error != AesError::None) return Failure(error);
    // Encrypt pads in CFB128 too, so padded text there must also be whole blocks; unpadded CFB128
    // takes a partial last block.
    const bool wholeBlocks = NeedsWholeBlocks(mode) || padding == AesPadding::PKCS7;
    if (wholeBlocks && cipherText.size() % BlockSize != 0) return Failure(AesError::BadLength);
    // Zero passes the block test above, but padded output is never shorter than one block.
    if (padding == AesPadding::PKCS7 && cipherText.empty()) return Failure(AesError::BadLength);
    AesResult result = Run(mode, key, iv, cipherText, false);
    if (result && padding == AesPadding::PKCS7 && !RemovePadding(*result.bytes)) {
        return Failure(AesError::BadPadding);
    }
    return result;
}

}  // namespace engine::crypto
