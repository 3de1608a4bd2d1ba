#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/assets/BundleIndex.h"
#include "platform/crypto/Bytes.h"

namespace engine {

// The bundle image: the magic "HDBUNDLE", the format version and the index length (32-bit little
// endian each), the index as compact JSON, then the payload area that the asset ranges point into.
class BundleImage {
public:
    static constexpr char kMagic[8] = {'H', 'D', 'B', 'U', 'N', 'D', 'L', 'E'};
    static constexpr uint32_t kFormatVersion = 1;
    static constexpr size_t kHeaderSize = sizeof(kMagic) + 4 + 4;

    struct Parsed {
        BundleIndex index;
        size_t payloadStart = 0;
    };

    // Checks the header, the index and every asset range; throws AssetFormatError.
    static Parsed Parse(crypto::ByteView image);
    static crypto::Bytes Compose(const BundleIndex& index, crypto::ByteView payloads);
};

}  // namespace engine
