#pragma once

#include <stdexcept>
#include <string>

#include "platform/crypto/Aes.h"

namespace MirelSDK {

// The save cipher could not encipher or decipher (wrong length, wrong key, bad padding, ...).
class RijndaelError : public std::runtime_error {
public:
    explicit RijndaelError(engine::crypto::AesError error)
        : std::runtime_error(std::string("Rijndael: ") + engine::crypto::AesErrorText(error)),
          _error(error) {}

    engine::crypto::AesError Error() const { return _error; }

private:
    engine::crypto::AesError _error;
};

}  // namespace MirelSDK
