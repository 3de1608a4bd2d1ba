/*
 * Checks the AES layer for text and bundle bytes, from a known answer through round trips and null
 * input to the errors for wrong keys and damaged data. The last test follows a file through
 * AssetUtils, where a native decryptor gets the first try and EncryptDecrypt is the fallback. Init
 * takes the key from the settings and has to run before any other call, so the fixture does it for
 * each test.
 */
#include <gtest/gtest.h>

#include "assets/bundles/AssetUtils.h"
#include "assets/bundles/CipherError.h"
#include "assets/bundles/EncryptDecrypt.h"
#include "framework/device/MirelNativeBridge.h"
#include "platform/assets/FileBytes.h"
#include "platform/crypto/Aes.h"
#include "platform/services/LocalNativeBridge.h"
#include "support/SettingsFixture.h"

using engine::crypto::AsBytes;
using engine::crypto::Bytes;

namespace {

class EncryptDecryptTest : public SettingsFixture {
protected:
    // Runs after the base fixture's constructor, so Init reads the key setting as that fixture
    // leaves it.
    EncryptDecryptTest() { EncryptDecrypt::Init(); }
    ~EncryptDecryptTest() override {
        // A decryptor may hold references to a test's local variables, so the bridge must not stay
        // installed after the test.
        engine::NativeBridge::SetCurrent(nullptr);
        MirelSDK::MirelNativeBridge::Reset();
    }

    // A device bridge whose native library deciphers with `decryptor` (none: no native library).
    void UseNativeDecryptor(engine::NativeBridge::FileDecryptor decryptor) {
        auto bridge = std::make_shared<engine::LocalNativeBridge>();
        bridge->SetFileDecryptor(std::move(decryptor));
        engine::NativeBridge::SetCurrent(bridge);
        MirelSDK::MirelNativeBridge::Reset();
    }

    std::string WriteFile(const std::string& name, engine::crypto::ByteView content) {
        const auto file = DataFolder() / name;
        engine::FileBytes::Write(file, content);
        return file.string();
    }
};

}  // namespace

// The shipped test key "testfallbackkeyx"; the answer is AES-128-ECB with PKCS7 of "hello".
TEST_F(EncryptDecryptTest, KnownAnswer) {
    // The 5 bytes of hello gain 11 bytes of padding to fill one 16-byte block, which Base64 turns
    // into 24 characters.
    EXPECT_EQ(EncryptDecrypt::Encrypt(std::string("hello")), "jsuhUBhcpI2/AklYrHKD4Q==");
    EXPECT_EQ(EncryptDecrypt::Decrypt(std::string("jsuhUBhcpI2/AklYrHKD4Q==")), "hello");
}

TEST_F(EncryptDecryptTest, RoundTripsAndPadsToWholeBlocks) {
    for (size_t length : {1u, 15u, 16u, 17u}) {
        const Bytes plain(length, 0x5a);
        const auto cipherText = EncryptDecrypt::EncryptBytes(plain);
        ASSERT_TRUE(cipherText);
        // PKCS7 adds at least one byte, so a full block grows by another: 15 bytes give 16, while
        // 16 and 17 both give 32.
        EXPECT_EQ(cipherText->size(), (length / 16 + 1) * 16) << length;
        EXPECT_EQ(EncryptDecrypt::DecryptBytes(cipherText), plain) << length;
        const std::string text(length, 'k');
        EXPECT_EQ(EncryptDecrypt::Decrypt(EncryptDecrypt::Encrypt(text)), text) << length;
    }
}

TEST_F(EncryptDecryptTest, EmptyAndNullGiveNull) {
    // An empty string gives null, not a block of pure padding.
    EXPECT_EQ(EncryptDecrypt::Encrypt(std::string()), std::nullopt);
    EXPECT_EQ(EncryptDecrypt::Decrypt(std::string()), std::nullopt);
    EXPECT_EQ(EncryptDecrypt::Encrypt(std::nullopt), std::nullopt);
    EXPECT_EQ(EncryptDecrypt::EncryptBytes(std::nullopt), std::nullopt);
    EXPECT_EQ(EncryptDecrypt::DecryptBytes(std::nullopt), std::nullopt);
}

TEST_F(EncryptDecryptTest, AWrongKeyOrDamagedInputIsAnError) {
    // ECB carries no authentication, so a wrong key shows only through broken padding. Chance
    // bytes can end in valid padding about once in 256 times; fixed inputs keep the outcome the
    // same on every run.
    const auto otherKey = engine::crypto::Aes::Encrypt(
        engine::crypto::AesMode::ECB, AsBytes("otherkeyotherkey"), {}, AsBytes("bundle bytes"));
    EXPECT_THROW(EncryptDecrypt::DecryptBytes(*otherKey.bytes), CipherError);
    Bytes damaged =
        *EncryptDecrypt::EncryptBytes(Bytes(AsBytes("bundle bytes").begin(), AsBytes("bundle bytes").end()));
    // The 12 bytes and their padding fill a single block, so one flipped bit scrambles all of it,
    // padding included.
    damaged.back() ^= 0x01;
    EXPECT_THROW(EncryptDecrypt::DecryptBytes(damaged), CipherError);
    EXPECT_THROW(EncryptDecrypt::DecryptBytes(Bytes(15, 0)), CipherError);
    EXPECT_THROW(EncryptDecrypt::Decrypt(std::string("not base64!")), CipherError);
}

TEST_F(EncryptDecryptTest, AKeySettingOfAnotherLengthIsAnError) {
    // AES takes keys of 16, 24 or 32 bytes; this one has 5.
    ConfigurationController::Instance().EncryptDecryptKey = "short";
    EXPECT_THROW(EncryptDecrypt::Init(), CipherError);
}

TEST_F(EncryptDecryptTest, RijndaelDecryptFileTakesTheFallbackUnlessTheNativeDecryptorSucceeds) {
    const Bytes plain{'b', 'u', 'n', 'd', 'l', 'e'};
    const std::string file = WriteFile("x.ab", *EncryptDecrypt::EncryptBytes(plain));
    // A missing file gives null, while a file that cannot be deciphered throws, as the last line
    // shows.
    EXPECT_EQ(AssetUtils::RijndaelDecryptFile((DataFolder() / "missing.ab").string()), std::nullopt);
    EXPECT_EQ(AssetUtils::RijndaelDecryptFile(file), plain);  // no native library

    std::string asked;
    UseNativeDecryptor([&](const char* path, void**, int32_t*) {
        asked = path;
        // Any result but 0 would be a failure in this contract's usual sense; here 1 sends the
        // file to the fallback, and asked proves that the native side was tried first.
        return 1;
    });
    EXPECT_EQ(AssetUtils::RijndaelDecryptFile(file), plain);
    EXPECT_EQ(asked, file);

    UseNativeDecryptor([](const char*, void** buffer, int32_t* length) {
        // The decryptor writes into a buffer the caller provides and reports the length. With 0
        // returned its output is final: one byte, not the six of the bundle.
        static_cast<uint8_t*>(*buffer)[0] = 'n';
        *length = 1;
        return 0;
    });
    EXPECT_EQ(AssetUtils::RijndaelDecryptFile(file), Bytes{'n'});

    UseNativeDecryptor(nullptr);
    // Six unencrypted bytes are not a whole block, so the fallback throws instead of passing them
    // through.
    EXPECT_THROW(AssetUtils::RijndaelDecryptFile(WriteFile("plain.ab", plain)), CipherError);
}
