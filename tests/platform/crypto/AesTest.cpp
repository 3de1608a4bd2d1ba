/*
 * Checks the AES wrapper against published vectors and against its own padding and error rules.
 * Hex constants are turned into bytes, passed to Encrypt or Decrypt, and the result is compared as
 * hex or as bytes. A parameterised suite compares six mode and key combinations with fixed
 * ciphertext in both directions. The plain tests then cover round trips, odd lengths, damaged
 * padding, wrong parameters and the unused ECB vector. Calls that name no padding get PKCS7, so a
 * test that wants raw blocks has to pass AesPadding::None.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Aes.h"
#include "platform/crypto/Hex.h"

namespace engine::crypto {
namespace {

// Reads two digits at a time, so "2b7e" becomes the bytes 0x2b and 0x7e. The bound is written as i
// + 1 < size because size - 1 would wrap around for an empty string. A lone last digit is dropped
// silently, and std::stoi throws when a pair doesn't start with a hex digit.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// NIST SP 800-38A, appendix F: four blocks, no padding.
constexpr std::string_view nistPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
// The number in the name is the key size in bits: 32, 48 and 64 hex digits give 16, 24 and 32
// bytes. The wrapper is told the key size only through the length of the key.
constexpr std::string_view key128 = "2b7e151628aed2a6abf7158809cf4f3c";
constexpr std::string_view key192 = "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b";
constexpr std::string_view key256 = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
// One block long, 16 bytes, whatever the key size. The ECB vectors are handed it too, and their
// expected text doesn't depend on it.
constexpr std::string_view nistIv = "000102030405060708090a0b0c0d0e0f";

// The views point at string literals, which live as long as the program, so the parameters can be
// copied freely. The cipher text has to be in lower case because it is compared with the output of
// Hex::Encode.
struct KnownAnswer {
    const char* name;
    AesMode mode;
    std::string_view key;
    std::string_view cipher;
};

class AesKnownAnswer : public testing::TestWithParam<KnownAnswer> {};

// Decryption starts from the published cipher text and not from the result of the first half. An
// error that cancels itself out in a round trip would therefore still show up here.
TEST_P(AesKnownAnswer, EncryptsAndDecryptsTheNistVector) {
    const KnownAnswer& vector = GetParam();
    const Bytes key = FromHex(vector.key);
    const Bytes iv = FromHex(nistIv);

    const AesResult encrypted = Aes::Encrypt(vector.mode, key, iv, FromHex(nistPlain), AesPadding::None);
    // ASSERT leaves the test on failure, so the result is not dereferenced below when it holds an
    // error and no bytes.
    ASSERT_TRUE(encrypted) << AesErrorText(encrypted.error);
    EXPECT_EQ(Hex::Encode(*encrypted), vector.cipher);

    const AesResult decrypted = Aes::Decrypt(vector.mode, key, iv, FromHex(vector.cipher), AesPadding::None);
    ASSERT_TRUE(decrypted) << AesErrorText(decrypted.error);
    EXPECT_EQ(Hex::Encode(*decrypted), nistPlain);
}

// The last argument turns the name field into the test name, so names must be unique and use only
// letters, digits and underscores. The number in a name is the key size: "Cfb256" is still CFB128
// mode, with the 256-bit key.
INSTANTIATE_TEST_SUITE_P(
    Nist, AesKnownAnswer,
    testing::Values(KnownAnswer{"Ecb128", AesMode::ECB, key128,
                                "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
                                "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
                    KnownAnswer{"Ecb192", AesMode::ECB, key192,
                                "bd334f1d6e45f25ff712a214571fa5cc974104846d0ad3ad7734ecb3ecee4eef"
                                "ef7afd2270e2e60adce0ba2face6444e9a4b41ba738d6c72fb16691603c18e0e"},
                    KnownAnswer{"Cbc128", AesMode::CBC, key128,
                                "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                                "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
                    KnownAnswer{"Cbc256", AesMode::CBC, key256,
                                "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                                "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
                    KnownAnswer{"Cfb128", AesMode::CFB128, key128,
                                "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
                                "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6"},
                    KnownAnswer{"Cfb256", AesMode::CFB128, key256,
                                "dc7e84bfda79164b7ecd8486985d386039ffed143b28b1c832113c6331e5407b"
                                "df10132415e54b92a13ed0a8267ae2f975a385741ab9cef82031623d55b1e471"}),
    [](const testing::TestParamInfo<KnownAnswer>& info) { return info.param.name; });

// PKCS7 adds at least one byte, so a message that already fills its blocks grows by a whole one.
// The lengths sit on both sides of the block borders: 0 and 15 give 16 bytes, 16 and 17 give 32,
// and 33 gives 48. CFB needs no whole blocks by itself but is padded in the same way here.
TEST(Aes, Pkcs7PadsEveryModeToWholeBlocksAndRoundTrips) {
    const Bytes key = FromHex(key256);
    const Bytes iv = FromHex(nistIv);
    for (AesMode mode : {AesMode::CBC, AesMode::ECB, AesMode::CFB128}) {
        for (size_t length : {0u, 1u, 15u, 16u, 17u, 33u}) {
            // Round brackets ask for length copies of 0x5a; braces would make a list of two bytes.
            const Bytes plain(length, 0x5a);
            const AesResult encrypted = Aes::Encrypt(mode, key, iv, plain);
            ASSERT_TRUE(encrypted);
            EXPECT_EQ(encrypted->size(), (length / 16 + 1) * 16) << "length " << length;
            const AesResult decrypted = Aes::Decrypt(mode, key, iv, *encrypted);
            ASSERT_TRUE(decrypted) << AesErrorText(decrypted.error);
            EXPECT_EQ(*decrypted, plain);
        }
    }
}

TEST(Aes, CfbWithoutPaddingKeepsAnyLength) {
    const Bytes key = FromHex(key128);
    const Bytes iv = FromHex(nistIv);
    // Ten hex digits are five bytes, less than a block. CFB combines the data byte by byte with
    // the encrypted vector, so the result must be the first five bytes of the Cfb128 answer above.
    const Bytes plain = FromHex(nistPlain.substr(0, 10));
    const AesResult encrypted = Aes::Encrypt(AesMode::CFB128, key, iv, plain, AesPadding::None);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(Hex::Encode(*encrypted), "3b3fd92eb7");
    EXPECT_EQ(*Aes::Decrypt(AesMode::CFB128, key, iv, *encrypted, AesPadding::None), plain);
}

TEST(Aes, DecryptionRejectsBadPadding) {
    const Bytes key = FromHex(key128);
    const Bytes iv = FromHex(nistIv);
    // Last-block endings that PKCS7 must refuse.
    const std::vector<Bytes> badEndings = {{0x00}, {0x11}, {0x01, 0x02}, {0x03, 0x03, 0x04, 0x03}};
    for (AesMode mode : {AesMode::CBC, AesMode::ECB, AesMode::CFB128}) {
        for (const Bytes& ending : badEndings) {
            // Sixteen bytes of 0x03 would pass as valid padding of three, so it is the ending
            // copied over them that causes the refusal.
            Bytes block(16, 0x03);
            std::copy(ending.begin(), ending.end(), block.end() - static_cast<long>(ending.size()));
            // Encrypting without padding keeps the crafted ending as the last bytes. With the
            // default, a correct padding block would follow it and decryption would succeed.
            const AesResult forged = Aes::Encrypt(mode, key, iv, block, AesPadding::None);
            ASSERT_TRUE(forged);
            const AesResult decrypted = Aes::Decrypt(mode, key, iv, *forged);
            EXPECT_FALSE(decrypted);
            EXPECT_EQ(decrypted.error, AesError::BadPadding) << Hex::Encode(ending);
        }
    }
}

TEST(Aes, RejectsBadParametersAndLengths) {
    const Bytes key = FromHex(key128);
    const Bytes iv = FromHex(nistIv);
    const Bytes block(16, 1);
    struct Case {
        const char* what;
        AesResult result;
        AesError expected;
    };
    // The calls run while the array is filled, and the loop below only compares the stored
    // results. Each row breaks one rule and keeps the other arguments valid, so the expected error
    // doesn't depend on the order of the checks. Empty input is refused for padded decryption
    // because even an empty message is padded to 16 bytes.
    const Case cases[] = {
        {"17-byte key", Aes::Encrypt(AesMode::CBC, Bytes(17, 1), iv, block), AesError::BadKeySize},
        {"empty key", Aes::Decrypt(AesMode::ECB, Bytes{}, iv, block), AesError::BadKeySize},
        {"8-byte iv", Aes::Encrypt(AesMode::CBC, key, Bytes(8, 0), block), AesError::BadIvSize},
        {"missing cfb iv", Aes::Decrypt(AesMode::CFB128, key, Bytes{}, block), AesError::BadIvSize},
        {"partial block", Aes::Decrypt(AesMode::CBC, key, iv, Bytes(15, 0)), AesError::BadLength},
        {"empty padded", Aes::Decrypt(AesMode::ECB, key, iv, Bytes{}), AesError::BadLength},
        {"partial cfb padded", Aes::Decrypt(AesMode::CFB128, key, iv, Bytes(20, 0)), AesError::BadLength},
        {"unpadded partial", Aes::Encrypt(AesMode::ECB, key, iv, Bytes(5, 0), AesPadding::None),
         AesError::BadLength},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result) << c.what;
        EXPECT_EQ(c.result.error, c.expected) << c.what;
    }
}

// An empty vector is accepted in ECB mode, while CFB128 refuses one with BadIvSize in the table
// above.
TEST(Aes, EcbIgnoresTheIv) {
    const Bytes key = FromHex(key128);
    const AesResult withIv = Aes::Encrypt(AesMode::ECB, key, FromHex(nistIv), AsBytes("text"));
    const AesResult withoutIv = Aes::Encrypt(AesMode::ECB, key, {}, AsBytes("text"));
    ASSERT_TRUE(withIv && withoutIv);
    EXPECT_EQ(*withIv, *withoutIv);
}

}  // namespace
}  // namespace engine::crypto
