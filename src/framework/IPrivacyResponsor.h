/*
 * Callback for privacy acceptance, carrying a message; refusal has no method here.
 */
#pragma once

#include <string>

class IPrivacyResponsor {
public:
    virtual ~IPrivacyResponsor() = default;
    virtual void OnPrivacyAccepted(const std::string& message) = 0;
};
