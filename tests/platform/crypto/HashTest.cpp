/*
 * Compares MD5 and SHA-1 results with the published values and checks the hex writer that makes
 * them readable. The one-shot functions of Hash are tried with text and with bytes, and Digest is
 * fed the same data in pieces. Both routes must end in the same digest.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Digest.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/Hex.h"

namespace engine::crypto {
namespace {

struct Vector {
    std::string input;
    std::string digest;
};

TEST(Hash, Md5MatchesRfc1321) {
    const Vector vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Vector& v : vectors) {
        // The ready-made hex and the raw bytes passed through Hex::Encode are checked separately,
        // since callers may use either.
        EXPECT_EQ(Hash::Md5Hex(v.input), v.digest) << v.input;
        EXPECT_EQ(Hex::Encode(Hash::Md5(v.input)), v.digest);
    }
    EXPECT_EQ(Hash::Md5("abc").size(), 16u);
}

TEST(Hash, Sha1MatchesRfc3174) {
    const Vector vectors[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Vector& v : vectors) {
        // Cuts the input so that a failure doesn't print a million characters.
        EXPECT_EQ(Hash::Sha1Hex(v.input), v.digest) << v.input.substr(0, 20);
    }
    EXPECT_EQ(Hash::Sha1("abc").size(), 20u);
}

TEST(Hash, BytesAndTextOfTheSameDataAgree) {
    const Bytes bytes = {0x00, 0xff, 0x61, 0x00};
    // The length 4 is given because the data contains zero bytes, at which a plain C string would
    // end. The literal is split since "\xffa" would be read as one hex escape that swallows the
    // letter a.
    EXPECT_EQ(Hash::Md5Hex(bytes), Hash::Md5Hex(std::string_view("\0\xff"
                                                                 "a\0",
                                                                 4)));
}

TEST(Digest, PiecesGiveTheOneShotDigestAndFinishStartsOver) {
    Digest digest(DigestKind::Md5);
    digest.Update("message ");
    // An empty piece must leave the running digest as it is.
    digest.Update(std::string_view());
    digest.Update("digest");
    EXPECT_EQ(Hex::Encode(digest.Finish()), "f96b697d7cb7938d525a2f31aaf161d0");
    // Finish has reset the state, so "abc" gives its own digest and not that of "message
    // digestabc".
    digest.Update("abc");
    EXPECT_EQ(Hex::Encode(digest.Finish()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Hex, WritesLowerCaseTwoDigitsPerByte) {
    // 0x0a must come out as "0a"; losing the leading zero would shift the digits after it.
    EXPECT_EQ(Hex::Encode(Bytes{0x00, 0x0a, 0xab, 0xff}), "000aabff");
    EXPECT_EQ(Hex::Encode(Bytes{}), "");
}

}  // namespace
}  // namespace engine::crypto
