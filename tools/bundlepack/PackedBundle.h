#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bundlepack {

// One bundle file written by the packer, as the resource version file lists it.
struct PackedBundle {
    std::string name;
    std::vector<std::string> dependencies;
    // MD5 of the file as stored (enciphered), 32 lower-case hexadecimal digits.
    std::string hash;
    // CRC-32 of the plain bundle image.
    uint32_t crc = 0;
};

}  // namespace bundlepack
