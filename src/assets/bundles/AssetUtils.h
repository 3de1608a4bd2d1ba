#pragma once

#include <optional>
#include <string>

#include "platform/crypto/Bytes.h"
#include "platform/crypto/Digest.h"

// File operations of the asset layer and the reading of enciphered bundle files.
class AssetUtils {
public:
    // Null when the file does not exist; else MirelNativeBridge.DecryptFile: the native decryptor's
    // bytes, or, when it is missing or fails, the fallback cipher (EncryptDecrypt) over the whole file,
    // which throws CipherError for a file it cannot take.
    static std::optional<engine::crypto::Bytes> RijndaelDecryptFile(const std::string& filePath);
    static void RijndaelFile(const std::string& filePath);
    // The bridge deciphers with the fallback cipher of this layer when the native decryptor cannot.
    static void InstallFallbackCipher();

    // 32 lower-case hexadecimal digits; null when the file does not exist or cannot be read (logged).
    static std::optional<std::string> BuildFileMd5(const std::string& filename);
    // Feeds the whole file to `digest`; false (logged) when the file does not exist or cannot be read, and
    // then `digest` holds part of it at most.
    static bool AddFileTo(engine::crypto::Digest& digest, const std::string& filename);
    static std::string FormatMD5(engine::crypto::ByteView bytes);
    static engine::crypto::Bytes CreateMD5(engine::crypto::ByteView bytes);

    // Deletes every file directly in `folder`, then every sub-folder with its contents; the folder stays.
    // A missing folder is left alone.
    static void Empty(const std::string& folder);
};
