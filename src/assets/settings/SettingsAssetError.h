#pragma once

#include <stdexcept>
#include <string>

// A settings asset that is missing from the built-in resources or cannot be read.
class SettingsAssetError : public std::runtime_error {
public:
    explicit SettingsAssetError(const std::string& reason) : std::runtime_error(reason) {}
};
