#pragma once

namespace MirelSDK {

// The account's login with the game server, as the request pipeline sees it.
enum class LoginStatus {
    LOGOUT = 0,         // no usable token: requests that need login fail at once
    LOGIN_LOCKING = 1,  // a login request is in flight: requests that need login wait
    LOGIN = 2,          // logged in: requests carry the access token
    TOKEN_EXPIRED = 3,  // the access token is gone and a refresh login is due or in flight: requests wait
};

}  // namespace MirelSDK
