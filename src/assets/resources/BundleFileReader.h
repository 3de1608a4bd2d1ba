#pragma once

#include <optional>
#include <string>

#include "platform/crypto/Bytes.h"

namespace MirelSDK {

// Reads a bundle file of the download folder and deciphers it.
class BundleFileReader {
public:
    // The plain image of bundle `bundleName`; null when the file is missing or the name is no safe
    // relative path (logged). Throws CipherError for a file the fallback cipher cannot take.
    static std::optional<engine::crypto::Bytes> ReadPlainImage(const std::string& bundleName);
};

}  // namespace MirelSDK
