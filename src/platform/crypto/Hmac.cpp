/*
 * Computes the code in one OpenSSL call, into a buffer sized for the largest digest and then cut
 * to the length reported.
 */
#include "platform/crypto/Hmac.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace engine::crypto {

Bytes Hmac::Sha256(ByteView key, ByteView data) {
    Bytes mac(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), mac.data(),
             &length) == nullptr)
        return {};
    mac.resize(length);
    return mac;
}

}  // namespace engine::crypto
