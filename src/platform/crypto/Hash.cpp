/*
 * Computes one-shot digests by feeding a temporary Digest once; the hexadecimal forms encode the
 * raw result, so an OpenSSL failure yields empty bytes or empty text.
 */
#include "platform/crypto/Hash.h"

#include "platform/crypto/Digest.h"
#include "platform/crypto/Hex.h"

namespace engine::crypto {
namespace {

Bytes DigestOf(DigestKind kind, ByteView data) {
    Digest digest(kind);
    digest.Update(data);
    return digest.Finish();
}

}  // namespace

Bytes Hash::Md5(ByteView data) {
    return DigestOf(DigestKind::Md5, data);
}

std::string Hash::Md5Hex(ByteView data) {
    return Hex::Encode(Md5(data));
}

Bytes Hash::Sha1(ByteView data) {
    return DigestOf(DigestKind::Sha1, data);
}

std::string Hash::Sha1Hex(ByteView data) {
    return Hex::Encode(Sha1(data));
}

}  // namespace engine::crypto
