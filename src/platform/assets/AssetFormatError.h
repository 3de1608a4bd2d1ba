#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A bundle image or an asset payload that is not well formed.
class AssetFormatError : public std::runtime_error {
public:
    explicit AssetFormatError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace engine
