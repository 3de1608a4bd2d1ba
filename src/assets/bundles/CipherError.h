#pragma once

#include <stdexcept>
#include <string>

// A byte string the cipher cannot take: a wrong key, damaged padding, bad Base64, a missing key setting.
class CipherError : public std::runtime_error {
public:
    explicit CipherError(const std::string& reason) : std::runtime_error(reason) {}
};
