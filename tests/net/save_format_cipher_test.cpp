/*
 * Checks the save cipher against a known AES-256-CBC answer and then through the Utils helpers
 * that keep its Base64 text in Prefs. The fixture puts a Base64 key and IV into the shared
 * ConfigurationController, and the tests expect the RijndaelManager to notice when these change
 * between two calls. Failures come in two kinds. Bad input or bad secrets give a
 * std::invalid_argument whose text starts with the argument's name, and bytes that do not decipher
 * give a RijndaelError carrying an AesError.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "assets/settings/ConfigurationController.h"
#include "framework/utils/Utils.h"
#include "net/save/RijndaelError.h"
#include "net/save/RijndaelManager.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Hex.h"
#include "platform/prefs/Prefs.h"
#include "support/SettingsFixture.h"

using engine::crypto::Base64;
using engine::crypto::Bytes;
using engine::crypto::Hex;
using MirelSDK::RijndaelError;
using MirelSDK::RijndaelManager;
using MirelSDK::Utils;

namespace {

// Takes two digits at a time, so "603d" gives the bytes 0x60 and 0x3d. The test i + 1 < size drops
// an odd last digit and gives an empty result for empty text; a pair that starts with no hex digit
// makes std::stoi throw.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// CBC-AES256 of NIST SP 800-38A, F.2.5.
constexpr std::string_view kNistKey = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
constexpr std::string_view kNistIv = "000102030405060708090a0b0c0d0e0f";
// 128 hex digits are 64 bytes, exactly four AES blocks. PKCS7 pads even a text that fills its last
// block, which is why a fifth block follows in the expected cipher text.
constexpr std::string_view kNistPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
constexpr std::string_view kNistCipher =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";
// The PKCS7 block of sixteen 0x10 bytes that follows, under the same chain.
constexpr std::string_view kPaddingBlock = "3f461796d6b0d6b2e0c2a72b4d80e644";

class SaveCipherTest : public SettingsFixture {
protected:
    // gtest builds a new fixture for each test, so a test may spoil the secrets without putting
    // them back for the next one.
    SaveCipherTest() { UseSecrets(FromHex(kNistKey), FromHex(kNistIv)); }

    static void UseSecrets(const Bytes& key, const Bytes& iv) {
        ConfigurationController::Instance().StorageCipherKey = Base64::Encode(key);
        ConfigurationController::Instance().StorageCipherIV = Base64::Encode(iv);
    }
    static const RijndaelManager& Cipher() { return *RijndaelManager::Instance(); }
};

// Turns a refusal into its text, so that a table can compare it. The fallback text starts with
// none of the argument names used here, so a missing throw fails the comparison; an exception of
// another type passes through and fails the test.
std::string ArgumentNamed(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

}  // namespace

TEST_F(SaveCipherTest, MatchesTheKnownAnswerThenAddsAFullPaddingBlock) {
    const std::string plain = engine::crypto::ToText(FromHex(kNistPlain));
    const Bytes cipher = Cipher().EncryptStringToBytes(plain);
    // 64 bytes go in and 80 come out: the four known blocks, then the padding block chained to
    // them.
    EXPECT_EQ(Hex::Encode(cipher), std::string(kNistCipher) + std::string(kPaddingBlock));
    EXPECT_EQ(Cipher().DecryptStringFromBytes(cipher), plain);
}

TEST_F(SaveCipherTest, DecipheringDropsALeadingByteOrderMark) {
    // The mark is enciphered like other bytes and dropped on the way back, so such a text does not
    // return unchanged. The brace also ends the last hex escape; a hex digit in its place would be
    // read as part of it.
    EXPECT_EQ(Cipher().DecryptStringFromBytes(Cipher().EncryptStringToBytes("\xEF\xBB\xBF{\"a\":1}")),
              "{\"a\":1}");
}

TEST_F(SaveCipherTest, RefusesEmptyInputAndMissingOrMisSizedSecretsNamingTheArgument) {
    // Made while the secrets are still good, so that the short IV case has real cipher text and
    // can fail on the IV alone.
    const Bytes someCipher = Cipher().EncryptStringToBytes("x");
    struct Case {
        const char* label;
        std::function<void()> prepare;
        std::function<void()> action;
        const char* named;
    };
    const auto keep = [] {};
    const Case cases[] = {
        {"empty plain text", keep, [] { Cipher().EncryptStringToBytes(""); }, "plainText"},
        {"empty cipher text", keep, [] { Cipher().DecryptStringFromBytes({}); }, "cipherText"},
        {"no key", [] { ConfigurationController::Instance().StorageCipherKey.clear(); },
         [] { Cipher().EncryptStringToBytes("x"); }, "Key"},
        {"key not base64", [] { ConfigurationController::Instance().StorageCipherKey = "***"; },
         [] { Cipher().EncryptStringToBytes("x"); }, "Key"},
        {"128-bit key", [] { UseSecrets(Bytes(16, 1), FromHex(kNistIv)); },
         [] { Cipher().EncryptStringToBytes("x"); }, "Key"},
        {"short IV", [] { UseSecrets(FromHex(kNistKey), Bytes(8, 1)); },
         [&] { Cipher().DecryptStringFromBytes(someCipher); }, "IV"},
    };
    for (const Case& each : cases) {
        // The previous case left its broken secrets behind; starting from good ones lets a case
        // break one thing at a time.
        UseSecrets(FromHex(kNistKey), FromHex(kNistIv));
        each.prepare();
        EXPECT_TRUE(ArgumentNamed(each.action).starts_with(each.named)) << each.label;
    }
    CapturedLog().Clear();
}

TEST_F(SaveCipherTest, InputThatDoesNotDecipherFailsWithTheCipherError) {
    // Enciphered without padding, the block deciphers to sixteen zero bytes. Its last byte, 0, is
    // no PKCS7 count, which runs from 1 to 16, whereas the 15-byte input below is already wrong in
    // length.
    const Bytes zeroPadded =
        *engine::crypto::Aes::Encrypt(engine::crypto::AesMode::CBC, FromHex(kNistKey), FromHex(kNistIv),
                                      Bytes(16, 0), engine::crypto::AesPadding::None);
    const std::pair<Bytes, engine::crypto::AesError> cases[] = {
        {Bytes(15, 7), engine::crypto::AesError::BadLength},
        {zeroPadded, engine::crypto::AesError::BadPadding},
    };
    for (const auto& [input, expected] : cases) {
        try {
            Cipher().DecryptStringFromBytes(input);
            ADD_FAILURE() << "deciphered";
        } catch (const RijndaelError& error) {
            EXPECT_EQ(error.Error(), expected);
        }
    }
}

TEST_F(SaveCipherTest, UtilsStoresBase64OfTheCipherAndReadsItBack) {
    // The result is dropped on purpose: the call makes sure the manager exists before Utils needs
    // a cipher.
    Cipher();
    Utils::SaveToLocal("weights", "{\"net\":3}");
    // Key and IV are fixed, so enciphering the same text again gives the same bytes and the stored
    // value can be compared directly.
    EXPECT_EQ(engine::Prefs::GetString("weights"),
              Base64::Encode(Cipher().EncryptStringToBytes("{\"net\":3}")));
    engine::Prefs::Reload();
    EXPECT_EQ(Utils::ReadFromLocal("weights", "none"), "{\"net\":3}");

    // An empty text is refused before anything is stored, so no key is left behind.
    EXPECT_THROW(Utils::SaveToLocal("empty", ""), std::invalid_argument);
    EXPECT_FALSE(engine::Prefs::HasKey("empty"));
    // A value that is present but cannot be decoded throws; the caller's default is for absent
    // keys.
    engine::Prefs::SetString("garbled", "a b=");
    EXPECT_THROW(Utils::ReadFromLocal("garbled", ""), std::invalid_argument);
}

TEST_F(SaveCipherTest, UtilsReadOfAnAbsentKeyNeverTouchesTheCipher) {
    // With an empty cipher set, the read still returns its fallback while a save fails on the key,
    // which shows that the absent key is noticed first.
    Utils::SetLocalCipher({});
    EXPECT_EQ(Utils::ReadFromLocal("absent", "fallback"), "fallback");
    EXPECT_TRUE(ArgumentNamed([] { Utils::SaveToLocal("k", "v"); }).starts_with("Key"));
}
