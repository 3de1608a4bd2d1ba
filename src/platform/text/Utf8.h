/*
 * Converts between UTF-8 bytes and code points in both directions. Decode reads one code point and
 * moves the caller's index on, which is how ToCodePoints walks a text; Append writes one, and
 * FromCodePoints repeats it. Both ends share IsScalar, so neither lets a surrogate or too large
 * value through.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Unicode code points of UTF-8 texts. Malformed, overlong and surrogate sequences decode to U+FFFD;
// surrogates and values above U+10FFFF encode as U+FFFD, so what comes out is always valid UTF-8.
class Utf8 {
public:
    static constexpr char32_t Replacement = 0xFFFD;

    // The code point at `at`, advancing `at` past it.
    static char32_t Decode(std::string_view text, size_t& at) {
        // `at` must be below text.size(). It moves before any check, so even a bad byte makes
        // progress and a decoding loop ends.
        const auto lead = static_cast<unsigned char>(text[at++]);
        if (lead < 0x80) return lead;
        // A continuation byte (0x80 to 0xBF) cannot start a sequence and gives -1, which must be
        // caught before the shift and the table index below.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (extra < 0 || lead > 0xF4) return Replacement;
        // Keeps the lead byte's payload: mask 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes.
        char32_t cp = lead & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            if (at >= text.size()) return Replacement;
            const auto next = static_cast<unsigned char>(text[at]);
            // The offending byte is not consumed, so the next call reads it as a new lead.
            if ((next & 0xC0) != 0x80) return Replacement;
            cp = (cp << 6) | (next & 0x3F);
            ++at;
        }
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms: C0 80 yields 0, below the minimum 0x80 for two bytes.
        return cp < kMinimum[extra] || !IsScalar(cp) ? Replacement : cp;
    }

    static void Append(std::string& out, char32_t cp) {
        if (!IsScalar(cp)) cp = Replacement;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    static std::u32string ToCodePoints(std::string_view text) {
        std::u32string out;
        // Each decoded code point consumes at least one byte, so this is an upper bound.
        out.reserve(text.size());
        for (size_t at = 0; at < text.size();) out += Decode(text, at);
        return out;
    }

    static std::string FromCodePoints(std::u32string_view codePoints) {
        std::string out;
        out.reserve(codePoints.size());
        for (const char32_t cp : codePoints) Append(out, cp);
        return out;
    }

private:
    static bool IsScalar(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }
};

}  // namespace engine
