#pragma once

#include <google/protobuf/message.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace MirelSDK {

// A body as it goes on the wire, and whether it was compressed ("x-gzip: 1").
struct EncodedBody {
    std::string bytes;
    bool gzipped = false;
};

// The body encoding of the game server, the same in both directions: protobuf wire format, gzip when
// allowed and longer than kGzipThreshold bytes, then RC4 under the shared secret.
class APIBody {
public:
    static constexpr std::size_t kGzipThreshold = 1024;

    // An empty key throws std::invalid_argument.
    static EncodedBody Encode(const google::protobuf::Message& message, bool gzipAllowed,
                              engine::crypto::ByteView key);
    // The serialised message of a body: deciphered when not empty, then gunzipped when `gzipped` and not
    // empty. Throws std::runtime_error on data that does not decompress, std::invalid_argument on an
    // empty key.
    static std::string Decode(std::string_view body, bool gzipped, engine::crypto::ByteView key);

    static std::string Cipher(std::string_view bytes, engine::crypto::ByteView key);
};

}  // namespace MirelSDK
