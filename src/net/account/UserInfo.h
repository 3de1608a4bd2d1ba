#pragma once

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
};

}  // namespace Mirelkit
