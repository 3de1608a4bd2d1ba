#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Mirelkit {

// A social login's user, as the login plug-in reports it.
struct UserInfo {
    std::string userId;
    std::string userName;
    std::string userToken;  // the service's access token; never logged
    std::string email;
    int status = 0;
    std::vector<int> userPermissions;

    // The user from the record fields at `start` on, in the order id, name, token, e-mail, status and the
    // comma-separated permission numbers, each as far as the fields reach; none for no fields. A
    // permission or status that is not a number is skipped with an error line.
    static std::optional<UserInfo> Decode(const std::vector<std::string>& fields, size_t start);
};

}  // namespace Mirelkit
