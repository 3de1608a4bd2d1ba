/*
 * Formats numbers by way of one decimal form, so that rounding works on the decimal digits and not
 * on binary values. Each Format overload builds a Decimal from the magnitude and sign, and
 * FormatDecimal sends it to the general, standard or custom writer. A writer rounds its own copy
 * first and builds text from the digits afterwards. That order matters: the sign is decided last,
 * and a value rounded to zero loses its minus. NaN and infinities have no digits and are answered
 * before a Decimal is built.
 */
#include "framework/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "framework/text/FormatError.h"

namespace {

// A decimal number: value = 0.digits × 10^scale; digits hold no trailing zeros, and none at all for zero.
struct Decimal {
    // 1234.5 is "12345" with scale 4, 1200 is "12" with scale 4, and 0.05 is "5" with scale -1.
    std::string digits;
    int scale = 0;
    bool negative = false;
    // Set for integer arguments only; format D accepts no others.
    bool isInteger = false;
    int defaultPrecision = 0;  // significant digits of the "G" default: 15 double, 7 float, 0 integer (all)
};

void TrimTrailingZeros(Decimal& number) {
    while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
    // Dropping trailing zeros leaves the scale alone, as the digits follow the point. Zero gets
    // scale 0, so that it has no integer digits of its own and the writers' minimum decides
    // whether a "0" appears.
    if (number.digits.empty()) number.scale = 0;
}

// Keeps the first `count` digits, rounding the rest half away from zero.
void RoundToDigits(Decimal& number, int count) {
    // A negative count means that even the first digit lies below the rounding place by more than
    // one position: 0.04 to no decimals has scale -1 and count -1, and becomes zero. With a count
    // at or past the end there is nothing to round.
    if (count < 0 || static_cast<size_t>(count) >= number.digits.size()) {
        if (count < 0) number.digits.clear();
        TrimTrailingZeros(number);
        return;
    }
    // The first dropped digit alone decides, and the sign is kept apart, so halves move away from
    // zero. Count 0 is valid: 0.5 to no decimals drops its '5', keeps nothing and carries to 1.
    const bool roundUp = number.digits[count] >= '5';
    number.digits.resize(count);
    if (roundUp) {
        int i = count - 1;
        while (i >= 0 && number.digits[i] == '9') number.digits[i--] = '0';
        if (i >= 0) {
            ++number.digits[i];
        } else {
            // All kept digits were nines. 9.996 to two decimals keeps "999", which turns into
            // "000"; the new leading 1 and a scale of 2 make it 10.
            number.digits.insert(number.digits.begin(), '1');
            ++number.scale;
        }
    }
    TrimTrailingZeros(number);
}

Decimal FromUnsigned(uint64_t magnitude, bool negative) {
    Decimal number;
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    number.digits.assign(buffer, end);
    // Must be taken before the trimming: 1200 has scale 4 from its four digits, and "12" alone
    // would no longer show that.
    number.scale = static_cast<int>(number.digits.size());
    number.negative = negative;
    number.isInteger = true;
    TrimTrailingZeros(number);
    return number;
}

Decimal FromFloating(double value, int significantDigits) {
    Decimal number;
    number.negative = std::signbit(value);
    number.defaultPrecision = significantDigits;
    // Negative zero keeps its sign flag here, but the writers ignore it for zero.
    if (value == 0) return number;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.16e", std::fabs(value));  // 17 correctly rounded digits
    const std::string_view text(buffer);
    const size_t e = text.find('e');
    // Joins the digit before the point with those after it. 1234.5 prints as
    // 1.2345000000000000e+03, so the exponent 3 becomes scale 4, because the point moves in front
    // of the first digit.
    number.digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
    number.scale = std::atoi(buffer + e + 1) + 1;
    // Removes binary noise before a format rounds again: 0.30000000000000004 becomes 0.3. It also
    // makes 1.005 round to 1.01 with "F2", although the stored double is slightly below 1.005.
    RoundToDigits(number, significantDigits);
    return number;
}

bool IsZero(const Decimal& number) {
    return number.digits.empty();
}

// Places outside the digits read as '0' on both sides: the trimmed zeros of 1200 behind them, and
// the zero after the point of 0.05 in front, at index -1.
char DigitAt(const Decimal& number, int index) {
    return index >= 0 && static_cast<size_t>(index) < number.digits.size() ? number.digits[index] : '0';
}

std::string IntegerDigits(const Decimal& number, int minimumDigits) {
    std::string digits;
    // A scale of 0 or less adds no digits, so a value below 1 has an empty integer part unless a
    // minimum is asked for. 42 with a minimum of 5 gives "00042".
    for (int i = 0; i < number.scale; ++i) digits += DigitAt(number, i);
    if (static_cast<int>(digits.size()) < minimumDigits) digits.insert(0, minimumDigits - digits.size(), '0');
    return digits;
}

std::string Grouped(const std::string& digits, const std::string& separator, int groupSize) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes where the digits still to come fill whole groups: in "1234567" before
        // the '2' (six left) and the '5' (three left). groupSize must not be 0.
        if (i > 0 && (digits.size() - i) % groupSize == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// "ddd.ff" with `decimals` fraction digits, the number already rounded to them.
std::string FixedText(const Decimal& number, int decimals, const std::string& decimalSeparator,
                      const std::string* groupSeparator, int groupSize) {
    // At least one integer digit, so 0.5 is written as "0.50" and not ".50".
    std::string integer = IntegerDigits(number, 1);
    std::string out = groupSeparator ? Grouped(integer, *groupSeparator, groupSize) : integer;
    if (decimals > 0) {
        out += decimalSeparator;
        // Starts at the digit just behind the point: for 0.05, scale -1, the indexes -1 and 0 give
        // "05".
        for (int i = 0; i < decimals; ++i) out += DigitAt(number, number.scale + i);
    }
    return out;
}

std::string Signed(const Culture& culture, const Decimal& number, std::string text) {
    // The number must already be rounded: -0.001 with "F2" is zero by now and gives "0.00" without
    // a minus.
    return number.negative && !IsZero(number) ? culture.negativeSign + text : text;
}

std::string CurrencyText(const Culture& culture, const Decimal& number, const std::string& amount) {
    const std::string& s = culture.currencySymbol;
    const std::string& minus = culture.negativeSign;
    // An amount rounded to zero takes the positive pattern too.
    if (!number.negative || IsZero(number)) {
        switch (culture.currencyPositivePattern) {
            case 1:
                return amount + s;
            case 2:
                return s + " " + amount;
            case 3:
                return amount + " " + s;
            default:
                return s + amount;
        }
    }
    switch (culture.currencyNegativePattern) {
        case 1:
            return minus + s + amount;
        case 2:
            return s + minus + amount;
        case 5:
            return minus + amount + s;
        case 8:
            return minus + amount + " " + s;
        case 9:
            return minus + s + " " + amount;
        // Pattern 0 and any number without a case share the parentheses. With pattern 1, as in
        // en-US, -5 is "-$5.00"; here it is "($5.00)".
        default:
            return "(" + s + amount + ")";
    }
}

std::string GeneralText(const Culture& culture, Decimal number, int precision) {
    // A precision of 0 means the type's default. An integer's scale equals its digit count, so the
    // default rounds nothing away.
    const int significant = precision > 0 ? precision
                            : number.defaultPrecision > 0
                                ? number.defaultPrecision
                                : std::max(number.scale, 1);  // an integer: all digits
    RoundToDigits(number, significant);
    if (IsZero(number)) return "0";
    const int exponent = number.scale - 1;
    std::string out;
    // Plain notation is used for exponents from -4 up to one below the significant digits. 0.0001
    // stays "0.0001" while 0.00001 becomes "1E-05", and 1234.5 with "G3" has exponent 3 and
    // becomes "1.23E+03".
    if (exponent > -5 && exponent < significant) {
        out = IntegerDigits(number, 1);
        if (static_cast<int>(number.digits.size()) > number.scale) {
            out += culture.numberDecimalSeparator;
            // A negative scale counts the zeros between the point and the first digit; 0.05 has
            // one.
            if (number.scale < 0) out.append(-number.scale, '0');
            out += number.digits.substr(std::max(number.scale, 0));
        }
    } else {
        out = number.digits.substr(0, 1);
        if (number.digits.size() > 1) out += culture.numberDecimalSeparator + number.digits.substr(1);
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    }
    return Signed(culture, number, out);
}

std::optional<std::string> NonFinite(const Culture& culture, double value) {
    if (std::isnan(value)) return culture.nanSymbol;
    if (std::isinf(value)) return value > 0 ? culture.positiveInfinitySymbol : culture.negativeInfinitySymbol;
    return std::nullopt;
}

[[noreturn]] void Unsupported(std::string_view format) {
    throw FormatError("Format specifier was invalid: \"" + std::string(format) + "\"");
}

// A standard format is one letter with an optional precision of one or two digits.
bool IsStandard(std::string_view format, char& letter, int& precision) {
    // Anything refused here is read as a custom pattern, so "0.00" and even "D100", which is too
    // long, go to CustomPattern.
    if (format.empty() || format.size() > 3 || !std::isalpha(static_cast<unsigned char>(format[0])))
        return false;
    // -1 marks a missing precision, which differs from a written 0: "F" gives two decimals, "F0"
    // none.
    precision = -1;
    if (format.size() > 1) {
        int value = 0;
        const auto [end, error] = std::from_chars(format.data() + 1, format.data() + format.size(), value);
        if (error != std::errc() || end != format.data() + format.size()) return false;
        precision = value;
    }
    // Lower-case letters work the same, so "n2" equals "N2".
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
    return true;
}

std::string StandardText(const Culture& culture, Decimal number, char letter, int precision,
                         std::string_view format) {
    switch (letter) {
        case 'D': {
            if (!number.isInteger) Unsupported(format);
            // The minimum of 1 makes zero appear as "0", since it has no digits of its own.
            return Signed(culture, number, IntegerDigits(number, std::max(precision, 1)));
        }
        case 'F':
        case 'N': {
            const int decimals = precision >= 0 ? precision : 2;
            // The count of kept digits is the integer places plus the decimals: 1234.567 has scale
            // 4, keeps 6 digits and gives "1,234.57" with "N2". A number below 1 may give 0 or
            // less, which RoundToDigits handles.
            RoundToDigits(number, number.scale + decimals);
            const std::string* group = letter == 'N' ? &culture.numberGroupSeparator : nullptr;
            return Signed(
                culture, number,
                FixedText(number, decimals, culture.numberDecimalSeparator, group, culture.numberGroupSize));
        }
        case 'C': {
            const int decimals = precision >= 0 ? precision : 2;
            RoundToDigits(number, number.scale + decimals);
            // Currency has its own separators but shares the group size with plain numbers.
            return CurrencyText(culture, number,
                                FixedText(number, decimals, culture.currencyDecimalSeparator,
                                          &culture.currencyGroupSeparator, culture.numberGroupSize));
        }
        case 'G':
            return GeneralText(culture, number, std::max(precision, 0));
        default:
            Unsupported(format);
    }
}

// A custom pattern of '0' and '#' digit places, one '.', ',' between integer places, and literals.
class CustomPattern {
public:
    // Scan settles the digit counts and throws for a bad pattern, so Apply can follow quotes and
    // escapes without checking them again. The format is only viewed, so its text must outlive
    // this object.
    explicit CustomPattern(std::string_view format) : _format(format) { Scan(); }

    std::string Apply(const Culture& culture, Decimal number) const {
        RoundToDigits(number, number.scale + _fractionPlaces);
        std::string integer = IntegerDigits(number, _minimumIntegerDigits);
        if (_grouped) integer = Grouped(integer, culture.numberGroupSeparator, culture.numberGroupSize);
        std::string fraction;
        for (int i = 0; i < _fractionPlaces; ++i) fraction += DigitAt(number, number.scale + i);
        // Optional '#' places lose their trailing zeros, required ones keep them: 2.5 with "0.0#"
        // yields "50", cut back to "5".
        while (static_cast<int>(fraction.size()) > _minimumFractionDigits && fraction.back() == '0')
            fraction.pop_back();

        std::string out;
        bool integerWritten = false;
        size_t fractionIndex = 0;
        bool inFraction = false;
        for (size_t i = 0; i < _format.size(); ++i) {
            const char c = _format[i];
            if ((c == '0' || c == '#') && !inFraction) {
                // The whole integer part is written at the first integer place; the remaining
                // places only shaped it during Scan.
                if (!integerWritten) out += integer;
                integerWritten = true;
            } else if (c == '0' || c == '#') {
                if (fractionIndex < fraction.size()) out += fraction[fractionIndex++];
            } else if (c == '.' && !inFraction) {
                // A pattern that starts with the point still needs its integer part: 12.5 with
                // ".00" gives "12.50", and 0.5 gives ".50".
                if (!integerWritten) out += integer;
                integerWritten = inFraction = true;
                // No point is written when nothing follows it, so 3 with "0.##" is "3".
                if (!fraction.empty()) out += culture.numberDecimalSeparator;
            } else if (c == ',' || c == '.') {
                // group markers and any further point write nothing
            } else if (c == '\'' || c == '"') {
                const size_t close = _format.find(c, i + 1);
                out += _format.substr(i + 1, close - i - 1);
                i = close;
            } else if (c == '\\') {
                out += _format[++i];
            } else {
                out += c;
            }
        }
        // The minus goes in front of the whole text, leading literals included.
        return number.negative && !IsZero(number) ? culture.negativeSign + out : out;
    }

private:
    void Scan() {
        bool inFraction = false;
        bool placeBeforeComma = false;
        int integerPlaces = 0;
        int firstZero = -1;
        bool pendingComma = false;
        for (size_t i = 0; i < _format.size(); ++i) {
            const char c = _format[i];
            if (c == '0' || c == '#') {
                if (inFraction) {
                    ++_fractionPlaces;
                    // The last '0' behind the point sets the minimum, so a '#' before it counts as
                    // required too.
                    if (c == '0') _minimumFractionDigits = _fractionPlaces;
                } else {
                    if (c == '0' && firstZero < 0) firstZero = integerPlaces;
                    ++integerPlaces;
                    // A comma groups only between two integer places, as in "#,##0". One before
                    // the first place is ignored, and one after the last is refused.
                    if (pendingComma) _grouped = true;
                    pendingComma = false;
                    placeBeforeComma = true;
                }
            } else if (c == '.') {
                if (pendingComma) Unsupported(_format);  // scaling by 1000
                inFraction = true;
            } else if (c == ',') {
                if (!inFraction && placeBeforeComma) pendingComma = true;
            } else if (c == '\'' || c == '"') {
                const size_t close = _format.find(c, i + 1);
                if (close == std::string_view::npos) Unsupported(_format);
                i = close;
            } else if (c == '\\') {
                if (++i >= _format.size()) Unsupported(_format);
            } else if (c == '%' || c == ';' || IsExponentAt(i)) {
                Unsupported(_format);  // percent, sections and exponents are not used
            }
        }
        if (pendingComma) Unsupported(_format);
        // Every place from the first '0' on is required: "#,##0" has four places with the zero at
        // 3, so one digit; "0,000" needs four.
        _minimumIntegerDigits = firstZero < 0 ? 0 : integerPlaces - firstZero;
    }

    // An 'E' counts as an exponent only before '0', '+' or '-', so the letter in "0 Euro" remains
    // a literal.
    bool IsExponentAt(size_t i) const {
        return (_format[i] == 'E' || _format[i] == 'e') && i + 1 < _format.size() &&
               (_format[i + 1] == '0' || _format[i + 1] == '+' || _format[i + 1] == '-');
    }

    std::string_view _format;
    int _fractionPlaces = 0;
    int _minimumFractionDigits = 0;
    int _minimumIntegerDigits = 0;
    bool _grouped = false;
};

std::string FormatDecimal(const Culture& culture, const Decimal& number, std::string_view format) {
    if (format.empty()) return GeneralText(culture, number, 0);
    char letter = 0;
    int precision = -1;
    if (IsStandard(format, letter, precision))
        return StandardText(culture, number, letter, precision, format);
    return CustomPattern(format).Apply(culture, number);
}

}  // namespace

std::string NumberFormat::Format(const Culture& culture, int64_t value, std::string_view format) {
    // Negating as unsigned also works for the smallest int64_t, whose magnitude
    // 9223372036854775808 does not fit the signed type.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return FormatDecimal(culture, FromUnsigned(magnitude, value < 0), format);
}

std::string NumberFormat::Format(const Culture& culture, uint64_t value, std::string_view format) {
    return FormatDecimal(culture, FromUnsigned(value, false), format);
}

std::string NumberFormat::Format(const Culture& culture, double value, std::string_view format) {
    // Comes first because NaN and infinities print no exponent for FromFloating to find; the
    // format is ignored for them, even an invalid one.
    if (auto text = NonFinite(culture, value)) return *text;
    return FormatDecimal(culture, FromFloating(value, 15), format);
}

std::string NumberFormat::Format(const Culture& culture, float value, std::string_view format) {
    if (auto text = NonFinite(culture, value)) return *text;
    // The float widens to double exactly, which exposes digits such as 0.10000000149; keeping
    // seven turns that back into 0.1.
    return FormatDecimal(culture, FromFloating(value, 7), format);
}
