#pragma once

#include <memory>

#include "platform/crypto/Bytes.h"

struct evp_md_ctx_st;

namespace engine::crypto {

enum class DigestKind { Md5, Sha1 };

// Incremental MD5 or SHA-1 (for data that arrives in pieces, such as a file read in chunks).
class Digest {
public:
    explicit Digest(DigestKind kind);
    ~Digest();
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    void Update(ByteView data);
    void Update(std::string_view text) { Update(AsBytes(text)); }

    // The digest of everything fed so far; the digest then starts over. Empty only if OpenSSL failed.
    Bytes Finish();

private:
    void Restart();

    DigestKind _kind;
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> _context;
    bool _failed = false;
};

}  // namespace engine::crypto
