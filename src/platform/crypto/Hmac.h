#pragma once

#include "platform/crypto/Bytes.h"

namespace engine::crypto {

class Hmac {
public:
    // HMAC-SHA256 of `data` under `key`; 32 bytes, empty only if OpenSSL failed.
    static Bytes Sha256(ByteView key, ByteView data);
};

}  // namespace engine::crypto
