#pragma once

#include <cstdint>

#include "platform/crypto/Bytes.h"

// The signature and IHDR chunk of a PNG of the given size: enough for the size to be read.
inline engine::crypto::Bytes PngHeader(uint32_t width, uint32_t height) {
    engine::crypto::Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(value >> shift));
    }
    for (uint8_t byte : {8, 6, 0, 0, 0, 0, 0, 0, 0}) png.push_back(byte);  // depth, RGBA, flags, CRC
    return png;
}
