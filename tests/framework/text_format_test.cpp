/*
 * Checks the .NET style formatter at three levels: single numbers, single dates, and composite
 * templates whose placeholders pass their format on to the other two. The culture supplies
 * separators, currency layout and default date patterns, so the same value and format are tried
 * under several cultures. The final test pins how errors surface: one composite entry point
 * throws, while the other logs and hands the template back.
 */
#include <gtest/gtest.h>

#include <limits>

#include "framework/text/DotNetFormat.h"
#include "platform/engine/Log.h"

namespace {

const Culture& en = Culture::EnUS();

// Starts from the invariant culture and overrides only what the tests read. Pattern 3 puts the
// symbol after the amount and a space, and pattern 8 does the same with a leading minus.
Culture DecimalCommaCulture() {
    Culture c = Culture::Invariant();
    c.name = "de-DE";
    c.numberDecimalSeparator = ",";
    c.numberGroupSeparator = ".";
    c.currencyDecimalSeparator = ",";
    c.currencyGroupSeparator = ".";
    c.currencySymbol = "\u20ac";
    c.currencyPositivePattern = 3;
    c.currencyNegativePattern = 8;
    c.dateSeparator = ".";
    // The slash is a placeholder for the culture's date separator, so 5 July 2024 comes out as
    // 05.07.2024.
    c.shortDatePattern = "dd/MM/yyyy";
    return c;
}

// The argument remembers the type it was built from, so the literal types in the tables matter: a
// float shows 7 significant digits, a double 15.
struct NumberCase {
    FormatArg value;
    const char* format;
    const char* expected;
};

TEST(TextFormatTest, NumberFormatsInEnUS) {
    // Rounding follows the decimal digits rather than the binary value: 1.005 is stored slightly
    // below itself, yet gives 1.01. A negative number that rounds to zero loses its sign, so -0.4
    // is "0". The 64-bit limits keep every digit, which a detour through double would not. In
    // custom patterns "#" prints nothing for a missing digit, so 0.004 under "#.##" is empty text,
    // and a pattern without digit places is copied as it stands.
    const NumberCase cases[] = {
        // group separators, no decimals, halves away from zero
        {int64_t{1234567}, "N0", "1,234,567"},
        {-1234.5, "N0", "-1,235"},
        {999.5, "N0", "1,000"},
        {0.5, "N0", "1"},
        {-0.4, "N0", "0"},
        {uint64_t{18446744073709551615u}, "N0", "18,446,744,073,709,551,615"},
        {std::numeric_limits<int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
        {1234.567, "N2", "1,234.57"},
        {0.125, "N2", "0.13"},
        {1.005, "N2", "1.01"},
        {12, "N2", "12.00"},
        {2.0, "F1", "2.0"},
        {0.05, "F1", "0.1"},
        {-0.04, "F1", "0.0"},
        {1023.96f, "F1", "1024.0"},
        {1e20, "F0", "100000000000000000000"},
        {1234.5f, "C2", "$1,234.50"},
        {-3.456, "C2", "-$3.46"},
        {0.0, "C2", "$0.00"},
        {5, "D2", "05"},
        {123, "D2", "123"},
        {-7, "D2", "-07"},
        {0, "D2", "00"},
        {25u, "D", "25"},
        // general: 15 digits for doubles, 7 for floats, no trailing zeros, exponent outside [-5, precision)
        {0.76923076923f, "G", "0.7692308"},
        {57.0f, "", "57"},
        {0.1 + 0.2, "", "0.3"},
        {1.0 / 3, "", "0.333333333333333"},
        {1e15, "", "1E+15"},
        {123456789012345.0, "", "123456789012345"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {-2.5e-7f, "G", "-2.5E-07"},
        {-0.0, "", "0"},
        {int64_t{-42}, "", "-42"},
        {1234.5678, "G3", "1.23E+03"},
        {std::numeric_limits<double>::quiet_NaN(), "N2", "NaN"},
        {-std::numeric_limits<float>::infinity(), "", "-Infinity"},
        // custom patterns
        {7, "00", "07"},
        {123, "00", "123"},
        {-3, "00", "-03"},
        {3.14159, "0.00", "3.14"},
        {4, "0.00", "4.00"},
        {2.675, "0.00", "2.68"},
        {9.999, "#0.00", "10.00"},
        {0.5, "#0.00", "0.50"},
        {3.5, ".00", "3.50"},
        {0.5, ".00", ".50"},
        {0, ".00", ".00"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.004, "#.##", ""},
        {-0.001, "0.00", "0.00"},
        {42, "'#'0", "#42"}, {42, "abc", "abc"},
        {5, "0\\%", "5%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DotNetFormat::FormatNumber(en, c.value, c.format), c.expected) << "format " << c.format;
    }
}

TEST(TextFormatTest, NumberFormatsFollowTheCulture) {
    const Culture de = DecimalCommaCulture();
    EXPECT_EQ(DotNetFormat::FormatNumber(de, 1234567.891, "N2"), "1.234.567,89");
    // The division gives exactly 2, and the format still forces one decimal, written with the
    // culture's comma.
    EXPECT_EQ(DotNetFormat::FormatNumber(de, 2048.0 / 1024, "F1"), "2,0");
    EXPECT_EQ(DotNetFormat::FormatNumber(de, 12.5f, "C2"), "12,50 \u20ac");
    EXPECT_EQ(DotNetFormat::FormatNumber(de, -12.5f, "C2"), "-12,50 \u20ac");
    EXPECT_EQ(DotNetFormat::FormatNumber(de, 0.5f, ""), "0,5");
    // The invariant culture marks negative currency with parentheses instead of a minus.
    EXPECT_EQ(DotNetFormat::FormatNumber(Culture::Invariant(), -2.0, "C2"), "(\u00a42.00)");
}

TEST(TextFormatTest, DateTimeFormats) {
    const DateTime morning(2024, 7, 5, 9, 5, 7, 42, DateTimeKind::Local);
    const DateTime evening(2024, 12, 31, 23, 59, 58, 999, DateTimeKind::Utc);
    const DateTime midnight(2024, 1, 2, 0, 0, 0, 0, DateTimeKind::Utc);
    // An empty format falls back to the culture's general form, the same as "G". On the 12-hour
    // clock midnight reads 12, not 0. Seven "f" letters widen 42 milliseconds to "0420000".
    struct {
        DateTime value;
        const char* format;
        const char* expected;
    } cases[] = {
        {morning, "HH:mm:ss.fff", "09:05:07.042"},
        {morning, "yyyy.MM.dd", "2024.07.05"},
        {morning, "yyyy-MM-dd  HH:mm:ss", "2024-07-05  09:05:07"},
        {evening, "u", "2024-12-31 23:59:58Z"},
        {morning, "G", "7/5/2024 9:05:07 AM"},
        {evening, "", "12/31/2024 11:59:58 PM"},
        {midnight, "", "1/2/2024 12:00:00 AM"},
        {morning, "yy/M/d h:m:s t", "24/7/5 9:5:7 A"},
        {morning, "'Day' d", "Day 5"},
        {morning, "fffffff", "0420000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DotNetFormat::FormatDateTime(en, c.value, c.format), c.expected) << "format " << c.format;
    }
    // The same instant and empty format give a 24-hour time here, because the default pattern
    // comes from the culture.
    EXPECT_EQ(DotNetFormat::FormatDateTime(Culture::Invariant(), evening, ""), "12/31/2024 23:59:58");
    EXPECT_EQ(DotNetFormat::FormatDateTime(DecimalCommaCulture(), morning, "G"), "05.07.2024 09:05:07");
}

TEST(TextFormatTest, CompositeFormats) {
    const DateTime start(2024, 3, 1, 0, 0, 0, 0, DateTimeKind::Local);
    const DateTime end(2024, 3, 15, 0, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(DotNetFormat::Format(en, "{0:D2}:{1:D2}:{2:D2}", 25, 1, 1), "25:01:01");
    EXPECT_EQ(DotNetFormat::Format(en, "{0}D:{1:D2}", int64_t{3}, 4), "3D:04");
    // The float stays a float through the composite path; widened to double, it would print more
    // than 7 digits.
    EXPECT_EQ(DotNetFormat::Format(en, "{0}%", 0.76923076923f), "0.7692308%");
    EXPECT_EQ(DotNetFormat::Format(en, "{0:yyyy.MM.dd} ~ {1:yyyy.MM.dd}", start, end),
              "2024.03.01 ~ 2024.03.15");
    // Arguments are picked by index, not by position. Null prints as nothing, and a boolean as
    // "True".
    EXPECT_EQ(DotNetFormat::Format(en, "{1}@{0} {2} {3}", nullptr, "name", true, 'x'), "name@ True x");
    // Doubled braces are read from left to right: "{{0}}" is the literal "{0}", then "{0}" becomes
    // 7, then "}}" and "{{" give "}{".
    EXPECT_EQ(DotNetFormat::Format(en, "{{0}} {0}}}{{", 7), "{0} 7}{");
    EXPECT_EQ(DotNetFormat::Format(en, "{0} {0:N0} {0 }", 1500), "1500 1,500 1500");
    EXPECT_EQ(DotNetFormat::Format(en, "plain"), "plain");
}

TEST(TextFormatTest, BadFormatsAreReported) {
    // Each template is tried with one argument, which is why "{1}" is out of range. Alignment as
    // in "{0,5}" is refused, and so is a bare percent sign, although an escaped one is accepted.
    const char* bad[] = {"{0", "{1}", "a } b", "{x}", "{}", "{0:N2", "{0,5}", "{0:Q3}", "{0:0%}", "{-1}"};
    for (const char* composite : bad) {
        EXPECT_THROW(DotNetFormat::FormatOrThrow(en, composite, 5), FormatError) << composite;
        // The capture is made anew for each template, so exactly one error must come from the call
        // that follows.
        engine::Log::Capture log;
        EXPECT_EQ(DotNetFormat::Format(en, composite, 5), composite);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << composite;
    }
    EXPECT_THROW(DotNetFormat::FormatNumber(en, 1.5, "D2"), FormatError);
    EXPECT_THROW(DotNetFormat::FormatDateTime(en, DateTime(), "dddd"), FormatError);
    // A lone "d" is read as a standard format name and refused, whereas "d" inside a longer
    // pattern is the day number.
    EXPECT_THROW(DotNetFormat::FormatDateTime(en, DateTime(), "d"), FormatError);
}

}  // namespace
