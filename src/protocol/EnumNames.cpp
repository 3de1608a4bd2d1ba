/*
 * Turns an enumeration number into a display name in three steps: look up the value by descriptor,
 * cut the enumeration's own prefix, and recase the rest. For an enumeration LoginPlatform the
 * prefix is LOGIN_PLATFORM_, so LOGIN_PLATFORM_GOOGLE becomes "Google".
 */
#include "protocol/EnumNames.h"

#include <cctype>

std::string EnumNames::MemberName(const google::protobuf::EnumDescriptor* enumeration, int number) {
    const google::protobuf::EnumValueDescriptor* value =
        enumeration ? enumeration->FindValueByNumber(number) : nullptr;
    // A missing descriptor and a number without a value both end here.
    if (value == nullptr) {
        return std::to_string(number);
    }
    return MemberNameOf(enumeration->name(), value->name());
}

std::string EnumNames::MemberNameOf(std::string_view enumName, std::string_view valueName) {
    const std::string prefix = UpperSnake(enumName) + "_";
    // The name must be longer than the prefix, so cutting never leaves it empty; a name without
    // the prefix is kept whole.
    if (valueName.size() > prefix.size() && valueName.substr(0, prefix.size()) == prefix) {
        valueName.remove_prefix(prefix.size());
    }
    return PascalWords(valueName);
}

std::string EnumNames::UpperSnake(std::string_view pascalName) {
    std::string out;
    for (std::size_t i = 0; i < pascalName.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(pascalName[i]);
        // A capital starts a word only after a lower-case letter or a digit: "Area2D" gives
        // "AREA2_D", while "HTTPCode" stays one word, "HTTPCODE".
        const bool wordStart = i > 0 && std::isupper(c) &&
                               (std::islower(static_cast<unsigned char>(pascalName[i - 1])) ||
                                std::isdigit(static_cast<unsigned char>(pascalName[i - 1])));
        if (wordStart) {
            out += '_';
        }
        out += static_cast<char>(std::toupper(c));
    }
    return out;
}

std::string EnumNames::PascalWords(std::string_view upperSnakeName) {
    std::string out;
    bool wordStart = true;
    for (const char ch : upperSnakeName) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (ch == '_') {
            wordStart = true;
            continue;
        }
        // Underscores are dropped, and several in a row act as one. A digit also uses up the word
        // start, so "2D_MAP" gives "2dMap".
        out += static_cast<char>(wordStart ? std::toupper(c) : std::tolower(c));
        wordStart = false;
    }
    return out;
}
