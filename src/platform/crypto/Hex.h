#pragma once

#include <string>

#include "platform/crypto/Bytes.h"

namespace engine::crypto {

class Hex {
public:
    // Two lower-case hexadecimal digits per byte, no separators.
    static std::string Encode(ByteView bytes);
};

}  // namespace engine::crypto
