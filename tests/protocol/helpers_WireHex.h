/*
 * ToHex and FromHex are inverses for well-formed text, so tests can compare output and supply
 * input in the same notation.
 */
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Bytes as space-separated lower-case hex ("80 01 03") and back, for wire-format tests.
inline std::string ToHex(std::string_view bytes) {
    std::string out;
    char pair[4];
    for (const char c : bytes) {
        // Without the cast a negative char would widen to ffffff80 and be cut short.
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        if (!out.empty()) {
            out += ' ';
        }
        out += pair;
    }
    return out;
}

inline std::string FromHex(std::string_view hex) {
    std::string out;
    // Writing i + 1 avoids size() - 1, which wraps for empty text.
    for (std::size_t i = 0; i + 1 < hex.size(); ++i) {
        if (hex[i] == ' ') {
            continue;
        }
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
        ++i;
    }
    return out;
}
