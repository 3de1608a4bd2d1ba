#include <gtest/gtest.h>

#include "platform/crypto/Base64.h"
#include "platform/crypto/SecureRandom.h"

namespace engine::crypto {
namespace {

TEST(Base64, MatchesRfc4648Vectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        const std::optional<Bytes> decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(ToText(*decoded), plain);
    }
}

TEST(Base64, UsesTheStandardAlphabetWithoutLineBreaks) {
    EXPECT_EQ(Base64::Encode(Bytes{0xfb, 0xff}), "+/8=");
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    Bytes long_(all.begin(), all.end());
    for (int i = 0; i < 3; ++i) long_.insert(long_.end(), all.begin(), all.end());
    const std::string encoded = Base64::Encode(long_);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    EXPECT_EQ(Base64::Decode(encoded), long_);
}

TEST(Base64, RejectsMalformedInput) {
    const char* bad[] = {
        "Zg=",         // length not a multiple of 4
        "Zg===",       // too much padding
        "Z===",        // three padding characters
        "====",        // padding only
        "Zm9v\n",      // line break
        "Zm 9",        // space
        "Zm=v",        // padding in the middle
        "Zg==Zg==",    // padding before the end
        "Zm9-",        // URL-safe alphabet
        "Zh==",        // non-zero bits under the padding
        "Zm9=",        // non-zero bits under one padding character
        "Zm\xc3\xa9",  // non-ASCII
    };
    for (const char* text : bad) EXPECT_FALSE(Base64::Decode(text)) << text;
}

TEST(SecureRandom, GivesTheAskedNumberOfFreshBytes) {
    const std::optional<Bytes> first = SecureRandom::Generate(32);
    const std::optional<Bytes> second = SecureRandom::Generate(32);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->size(), 32u);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(SecureRandom::Generate(0), Bytes{});
}

}  // namespace
}  // namespace engine::crypto
