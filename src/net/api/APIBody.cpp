/*
 * Turns a protobuf message into a request body and a received body back into message bytes,
 * undoing the steps of Encode in reverse order.
 */
#include "net/api/APIBody.h"

#include "framework/utils/RC4.h"
#include "net/api/APIManager.h"
#include "protocol/MessageWriter.h"

namespace MirelSDK {

// RC4 XORs data with a key stream, so this one call both enciphers and deciphers.
std::string APIBody::Cipher(std::string_view bytes, engine::crypto::ByteView key) {
    return engine::crypto::ToText(RC4::Encrypt(key, engine::crypto::AsBytes(bytes)));
}

EncodedBody APIBody::Encode(const google::protobuf::Message& message, bool gzipAllowed,
                            engine::crypto::ByteView key) {
    EncodedBody body;
    body.bytes = MessageWriter::Serialize(message);
    // Compression comes first because enciphered bytes hardly shrink. 1024 bytes stay plain; 1025
    // are compressed.
    if (gzipAllowed && body.bytes.size() > kGzipThreshold) {
        body.bytes = APIManager::gzip(body.bytes);
        body.gzipped = true;
    }
    body.bytes = Cipher(body.bytes, key);
    return body;
}

std::string APIBody::Decode(std::string_view body, bool gzipped, engine::crypto::ByteView key) {
    if (body.empty()) return {};
    std::string bytes = Cipher(body, key);
    return gzipped ? APIManager::gunzip(bytes) : bytes;
}

}  // namespace MirelSDK
