/*
 * Checks the text primitives: conversion between UTF-8 and UTF-16, splitting, and number parsing
 * that ignores the culture. Bad encoding never fails a conversion but turns into replacement
 * characters, whereas bad numbers give an empty optional. Most cases sit in tables of input and
 * expected result, and each failure prints the input that caused it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/text/NumberParser.h"
#include "framework/text/StringSplit.h"
#include "framework/text/Utf16.h"

namespace {

TEST(TextEncodingTest, Utf8AndUtf16RoundTrip) {
    const std::string text = "A\u00e9\u4e2d\U0001F600";
    const std::u16string units = Utf16::FromUtf8(text);
    EXPECT_EQ(units, u"A\u00e9\u4e2d\U0001F600");
    // One unit each for the first three characters and two for the emoji make 5.
    EXPECT_EQ(units.size(), 5u);  // the emoji is a surrogate pair
    EXPECT_EQ(Utf16::ToUtf8(units), text);
    EXPECT_EQ(Utf16::FromCodePoints(Utf16::ToCodePoints(text)), text);
    EXPECT_EQ(Utf16::ToLittleEndianBytes(u"A\u4e2d"), (engine::crypto::Bytes{0x41, 0x00, 0x2d, 0x4e}));
    // The third byte has no partner to form a unit, so it is dropped.
    const engine::crypto::Bytes odd{0x41, 0x00, 0x42};
    EXPECT_EQ(Utf16::FromLittleEndianBytes(odd), u"A");
}

TEST(TextEncodingTest, MalformedInputBecomesReplacementCharacters) {
    // Each malformed sequence here gives a single replacement character, however many bytes it
    // has: the four bytes above U+10FFFF still yield one. Valid neighbours such as "a" and "b"
    // survive.
    const struct {
        std::string utf8;
        std::u16string expected;
    } cases[] = {
        {"a\xff"
         "b",
         u"a\ufffdb"},                    // invalid lead byte
        {"\xc0\xaf", u"\ufffd"},          // overlong "/"
        {"\xed\xa0\x80", u"\ufffd"},      // encoded surrogate
        {"\xe4\xb8", u"\ufffd"},          // truncated sequence
        {"\xf4\x90\x80\x80", u"\ufffd"},  // above U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(Utf16::FromUtf8(c.utf8), c.expected) << c.utf8;
    // A high surrogate without its partner is replaced alone, and the "x" after it is kept.
    EXPECT_EQ(Utf16::ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\ufffdx");
    EXPECT_EQ(Utf16::ToUtf8(std::u16string(1, char16_t(0xDC00))), "\ufffd");
}

TEST(TextEncodingTest, SplitKeepsEmptyPieces) {
    // Three separators give four pieces, so the trailing comma adds an empty one. Empty input
    // gives one empty piece, not an empty list.
    EXPECT_EQ(StringSplit::Split("a,,b,", ','), (std::vector<std::string_view>{"a", "", "b", ""}));
    EXPECT_EQ(StringSplit::Split("", ','), (std::vector<std::string_view>{""}));
}

TEST(TextEncodingTest, IntegersParseCultureInvariant) {
    // Outer whitespace and a sign are accepted, inner spaces and commas are not. The unsigned
    // parser takes "-0" because its value is 0, but refuses "-12". Values one past either upper
    // limit are refused rather than wrapped.
    const struct {
        const char* text;
        std::optional<int32_t> int32;
        std::optional<uint32_t> uint32;
    } cases[] = {
        {"42", 42, 42u},
        {" \t-12\r\n", -12, std::nullopt},
        {"+7", 7, 7u},
        {"-0", 0, 0u},
        {"2147483647", 2147483647, 2147483647u},
        {"-2147483648", INT32_MIN, std::nullopt},
        {"2147483648", std::nullopt, 2147483648u},
        {"4294967295", std::nullopt, 4294967295u},
        {"4294967296", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {"1,000", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {"\xef\xbc\x91", std::nullopt, std::nullopt},  // a full-width digit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberParser::ParseInt32(c.text), c.int32) << c.text;
        EXPECT_EQ(NumberParser::ParseUInt32(c.text), c.uint32) << c.text;
    }
}

TEST(TextEncodingTest, FloatsParseCultureInvariant) {
    // Unlike the integer parser, this one skips commas after a digit wherever they stand, so "1,5"
    // is 15. A number too small for a float becomes 0, but one too large is refused.
    const struct {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"1.5", 1.5f},        {"  -2.25 ", -2.25f},   {".5", 0.5f},           {"5.", 5.0f},
        {"1e3", 1000.0f},     {"2.5E-1", 0.25f},      {"1,5", 15.0f},         {"1,000.5", 1000.5f},
        {"+3", 3.0f},         {"1e-50", 0.0f},        {"1e40", std::nullopt}, {".", std::nullopt},
        {"", std::nullopt},   {",5", std::nullopt},   {"1e", std::nullopt},   {"1.2.3", std::nullopt},
        {"e5", std::nullopt}, {"1.5f", std::nullopt}, {"nan", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberParser::ParseFloat(c.text), c.value) << c.text;
    // NaN is not equal to itself, so it cannot go in the table. The name is case-sensitive: "nan"
    // is refused above.
    EXPECT_TRUE(std::isnan(*NumberParser::ParseFloat("NaN")));
    EXPECT_EQ(NumberParser::ParseFloat("-Infinity"), -std::numeric_limits<float>::infinity());
}

}  // namespace
