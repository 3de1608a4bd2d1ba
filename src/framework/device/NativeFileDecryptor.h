#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/crypto/Bytes.h"
#include "platform/services/NativeBridge.h"

namespace MirelSDK {

// Deciphers bundle files with the device library "AESNative" (entry "AESDecryptFile", bound on first use
// and kept), and with the fallback cipher when that entry is missing or fails. Main thread only.
class NativeFileDecryptor {
public:
    // The fallback cipher over a whole enciphered file (the asset layer fills it at start-up).
    using Fallback = std::function<std::optional<engine::crypto::Bytes>(const engine::crypto::Bytes& cipher)>;

    static void SetFallback(Fallback fallback);

    // The native entry's plain bytes; nullopt when the entry is missing or reports a failure (a warning
    // goes to the debug log). Throws std::runtime_error when the file cannot be opened.
    static std::optional<engine::crypto::Bytes> TryNative(const std::string& filePath);
    // TryNative, else the fallback over the whole file. Throws std::runtime_error when the file cannot be
    // read or no fallback is set, std::overflow_error for a file above 2,147,483,647 bytes, and what the
    // fallback throws.
    static engine::crypto::Bytes DecryptFile(const std::string& filePath);

    // Forgets the bound entry (tests).
    static void Reset();

private:
    static const engine::NativeBridge::FileDecryptor& Entry();

    static inline std::optional<engine::NativeBridge::FileDecryptor> s_entry;
    static inline Fallback s_fallback;
};

}  // namespace MirelSDK
