/*
 * Login and logout hooks without arguments; an implementer must override both.
 */
#pragma once

class IOnLoginLogout {
public:
    virtual ~IOnLoginLogout() = default;
    virtual void OnLogin() = 0;
    virtual void OnLogout() = 0;
};
