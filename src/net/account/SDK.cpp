/*
 * Holds the process-wide plug-in root and the frame put around its log texts.
 */
#include "net/account/SDK.h"

namespace Mirelkit {

namespace {

constexpr std::string_view kStarLine = "*************************************************\n";
constexpr std::string_view kBlanks = "      ";

}  // namespace

SDK& SDK::GetInstance() {
    static SDK* const instance = new SDK();
    return *instance;
}

// Framed calls this before formatting, so the tag and frame pass through the formatter too and
// must stay free of braces.
std::string SDK::Frame(std::string_view tag, std::string_view text) {
    std::string framed;
    framed.append(kStarLine).append(kStarLine);
    framed.append(kBlanks).append(tag).append(kBlanks).append(text).append("\n");
    framed.append(kStarLine).append(kStarLine);
    return framed;
}

}  // namespace Mirelkit
