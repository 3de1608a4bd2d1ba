/*
 * Decodes a user from a list of text fields, tolerating short records and bad numbers: what cannot
 * be read keeps its default, and bad numbers are logged through SDK.
 */
#include "net/account/UserInfo.h"

#include "framework/text/NumberParser.h"
#include "framework/text/StringSplit.h"
#include "net/account/SDK.h"

namespace Mirelkit {

namespace {

constexpr const char* kNotANumber = "Input string was not in a correct format.";

std::vector<int> ParsePermissions(const std::string& text) {
    std::vector<int> permissions;
    for (const std::string_view entry : StringSplit::Split(text, ',')) {
        // A bad entry is dropped without ending the loop: "1,x,3" gives 1 and 3 and one error
        // line.
        const std::optional<int32_t> permission = NumberParser::ParseInt32(entry);
        if (permission) {
            permissions.push_back(*permission);
        } else {
            SDK::FormatError("UserInfo.Create ----> {0} is not a valid permission number:{1}",
                             std::string(entry), kNotANumber);
        }
    }
    return permissions;
}

}  // namespace

std::optional<UserInfo> UserInfo::Decode(const std::vector<std::string>& fields, size_t start) {
    if (fields.empty()) return std::nullopt;
    UserInfo info;
    std::string* const texts[] = {&info.userId, &info.userName, &info.userToken, &info.email};
    size_t at = start;
    for (std::string* text : texts) {
        // A short record ends here with what was read: two fields from start 0 fill userId and
        // userName and leave the rest at their defaults. A start past the end gives an all-default
        // user, not nullopt.
        if (at >= fields.size()) return info;
        *text = fields[at++];
    }
    if (at >= fields.size()) return info;
    if (const auto status = NumberParser::ParseInt32(fields[at]))
        info.status = *status;
    else
        SDK::FormatError("UserInfo.Create ----> {0} is not a valid status number:{1}", fields[at],
                         kNotANumber);
    // Reached after a bad status too, which stays 0 while the permissions are still read.
    if (++at < fields.size()) info.userPermissions = ParsePermissions(fields[at]);
    return info;
}

}  // namespace Mirelkit
