/*
 * Tests AESUtils from both sides: by round trips through its own calls, and by feeding it streams
 * built directly with the cipher. The key comes from a static provider that the fixture sets for
 * each test and clears afterwards. An encrypted message is the initialization vector followed by
 * the data, encrypted together as one CFB stream, so a valid message has at least two blocks.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/sdkfiles/AESUtils.h"
#include "platform/crypto/Aes.h"

namespace {

using engine::crypto::Aes;
using engine::crypto::AesError;
using engine::crypto::AesMode;
using engine::crypto::AesPadding;
using engine::crypto::Bytes;
using MirelSDK::AESUtils;
using MirelSDK::AESUtilsError;

const std::string kKey16 = "0123456789abcdef";
const std::string kKey24 = "0123456789abcdef01234567";
const std::string kKey32 = "0123456789abcdef0123456789abcdef";

class AESUtilsTest : public ::testing::Test {
protected:
    AESUtilsTest() { UseKey(kKey16); }
    ~AESUtilsTest() override { AESUtils::SetKeyProvider(nullptr); }

    // The lambda holds its own copy of the key, so it stays valid after this call returns.
    static void UseKey(std::string key) {
        AESUtils::SetKeyProvider([key] { return key; });
    }

    // Turns the thrown error into a value that tables can compare; None means that decryption
    // succeeded.
    static AesError ErrorOfDecrypting(const Bytes& encrypted) {
        try {
            AESUtils::AESDecryptBytes(encrypted);
        } catch (const AESUtilsError& error) {
            return error.Error();
        }
        return AesError::None;
    }

    // The documented layout built with the cipher directly: the vector, then the data, as one CFB stream.
    static Bytes EncryptWithLayout(const Bytes& iv, Bytes data, AesPadding padding) {
        // The vector is both the cipher's start value and the first 16 bytes of its plaintext.
        Bytes stream = iv;
        stream.insert(stream.end(), data.begin(), data.end());
        return *Aes::Encrypt(AesMode::CFB128, engine::crypto::AsBytes(kKey16), iv, stream, padding);
    }
};

TEST_F(AESUtilsTest, TextAndBytesRoundTripWithEveryKeySize) {
    // With 16 bytes of text the padding takes a whole extra block: 16 for the vector, 16 for text
    // and 16 for padding, 48 in all. The empty text still gives 32.
    const std::string texts[] = {"héllo", "", "sixteen bytes!!!",
                                 "a longer text that spans several blocks 中文"};
    for (const std::string& key : {kKey16, kKey24, kKey32}) {
        UseKey(key);
        for (const std::string& text : texts) {
            const Bytes encrypted = AESUtils::AESEncrypt(text);
            EXPECT_EQ(encrypted.size() % 16, 0u);
            EXPECT_GT(encrypted.size(), text.size() + 15) << "vector block and padding";
            EXPECT_EQ(AESUtils::AESDecrypt(encrypted), text) << key.size() << " " << text;

            const Bytes bytes(text.begin(), text.end());
            EXPECT_EQ(AESUtils::AESDecryptBytes(AESUtils::AESEncrypt(engine::crypto::ByteView(bytes))),
                      bytes);
        }
    }
}

TEST_F(AESUtilsTest, EveryEncryptionUsesAFreshVector) {
    // Equal text under an equal key must not give equal output, which a fixed vector would cause.
    EXPECT_NE(AESUtils::AESEncrypt("héllo"), AESUtils::AESEncrypt("héllo"));
}

TEST_F(AESUtilsTest, ReadsTheLayoutWithTheEncryptedVectorAsFirstBlock) {
    const Bytes iv(16, 0x5a);
    const Bytes encrypted = EncryptWithLayout(iv, Bytes{'h', 'i'}, AesPadding::PKCS7);
    // The reader is not told the vector. In CFB a block after the first depends on the ciphertext
    // block before it, so the data can be recovered and the leading vector block dropped.
    EXPECT_EQ(AESUtils::AESDecrypt(encrypted), "hi");
}

TEST_F(AESUtilsTest, MalformedInputFailsCleanly) {
    const Bytes good = AESUtils::AESEncrypt("héllo");
    const Bytes iv(16, 1);
    // Encrypting without padding leaves the chosen last bytes as they are, so the reader takes
    // them for its padding.
    auto padded = [&](Bytes tail) {  // 16 data bytes whose last bytes pose as padding
        Bytes data(16 - tail.size(), 'x');
        data.insert(data.end(), tail.begin(), tail.end());
        return EncryptWithLayout(iv, data, AesPadding::None);
    };
    struct Case {
        const char* what;
        Bytes encrypted;
        AesError error;
    };
    // The good message is 32 bytes long: one vector block and one block for the 6 bytes of text.
    // Cutting it to 16 leaves no data, and cutting it to 31 breaks the block size. A padding
    // length must lie between 1 and 16, and {3, 2, 3} claims three bytes of which the middle one
    // differs.
    const Case cases[] = {
        {"empty", {}, AesError::BadLength},
        {"shorter than a block", Bytes(15, 0), AesError::BadLength},
        {"the vector block only", Bytes(good.begin(), good.begin() + 16), AesError::BadLength},
        {"body not whole blocks", Bytes(good.begin(), good.end() - 1), AesError::BadLength},
        {"padding length 0", padded({0}), AesError::BadPadding},
        {"padding length 17", padded({17}), AesError::BadPadding},
        {"padding bytes disagree", padded({3, 2, 3}), AesError::BadPadding},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOfDecrypting(c.encrypted), c.error) << c.what;
    }
    // The counterpart to the failures: built by the same helper but with valid padding, so the
    // refusals above come from the padding and not from the helper.
    EXPECT_EQ(ErrorOfDecrypting(padded({2, 2})), AesError::None) << "a sound padding of a hand-made text";
}

TEST_F(AESUtilsTest, AKeyOfAnotherSizeFailsEveryOperation) {
    // Encrypted while the key still fits, so the later failures come from the keys of 0, 9 and 17
    // bytes.
    const Bytes encrypted = AESUtils::AESEncrypt("héllo");
    for (const std::string& key : {std::string(), std::string("short key"), kKey16 + "x"}) {
        UseKey(key);
        EXPECT_THROW(AESUtils::AESEncrypt("héllo"), AESUtilsError) << key;
        EXPECT_EQ(ErrorOfDecrypting(encrypted), AesError::BadKeySize) << key;
    }
    AESUtils::SetKeyProvider(nullptr);
    EXPECT_THROW(AESUtils::AESEncrypt("héllo"), AESUtilsError) << "no key provider";
}

}  // namespace
