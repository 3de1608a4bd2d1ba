/*
 * Cuts a text into views of the caller's characters without copying them, so the pieces must not
 * outlive that text.
 */
#include "framework/text/StringSplit.h"

std::vector<std::string_view> StringSplit::Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The tail after the last separator; empty for "a,".
    pieces.push_back(text.substr(start));
    return pieces;
}
