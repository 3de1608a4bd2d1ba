/*
 * Feeds data through one OpenSSL digest context that is set up again after each result. A failed
 * step sets _failed, after which updates do nothing and Finish returns no bytes.
 */
#include "platform/crypto/Digest.h"

#include <openssl/evp.h>

namespace engine::crypto {
namespace {

const EVP_MD* AlgorithmFor(DigestKind kind) {
    return kind == DigestKind::Md5 ? EVP_md5() : EVP_sha1();
}

}  // namespace

Digest::Digest(DigestKind kind) : _kind(kind), _context(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
    Restart();
}

Digest::~Digest() = default;

void Digest::Restart() {
    _failed = !_context || EVP_DigestInit_ex(_context.get(), AlgorithmFor(_kind), nullptr) != 1;
}

void Digest::Update(ByteView data) {
    if (!_failed && !data.empty()) _failed = EVP_DigestUpdate(_context.get(), data.data(), data.size()) != 1;
}

Bytes Digest::Finish() {
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (_failed || EVP_DigestFinal_ex(_context.get(), digest.data(), &size) != 1) size = 0;
    digest.resize(size);
    // Readies the context for new data and gives a failed digest a fresh try.
    Restart();
    return digest;
}

}  // namespace engine::crypto
