/*
 * File helpers for the asset code: decrypting a file through the native bridge, computing MD5
 * digests and emptying a folder. A missing file yields nullopt, and hashing streams the file so
 * that large bundles need not fit in memory.
 */
#include "assets/bundles/AssetUtils.h"

#include <filesystem>
#include <fstream>

#include "assets/bundles/EncryptDecrypt.h"
#include "framework/device/MirelNativeBridge.h"
#include "framework/device/NativeFileDecryptor.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/Hex.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;
using engine::crypto::Bytes;

namespace {

constexpr size_t kMd5ChunkSize = 64 * 1024;

}  // namespace

void AssetUtils::InstallFallbackCipher() {
    MirelSDK::NativeFileDecryptor::SetFallback(
        [](const Bytes& cipherText) { return EncryptDecrypt::DecryptBytes(cipherText); });
}

std::optional<Bytes> AssetUtils::RijndaelDecryptFile(const std::string& filePath) {
    std::error_code status;
    if (!fs::is_regular_file(filePath, status)) return std::nullopt;
    // Registered before each decryption, so the bridge has this cipher to fall back on without a
    // separate setup call.
    InstallFallbackCipher();
    return MirelSDK::MirelNativeBridge::DecryptFile(filePath);
}

void AssetUtils::RijndaelFile(const std::string&) {}

std::optional<std::string> AssetUtils::BuildFileMd5(const std::string& filename) {
    engine::crypto::Digest digest(engine::crypto::DigestKind::Md5);
    // A path that is not a regular file gives nullopt silently; a read error is logged inside
    // AddFileTo.
    if (!AddFileTo(digest, filename)) return std::nullopt;
    const Bytes md5 = digest.Finish();
    if (md5.empty()) {
        engine::Log::Error("BuildFileMd5: cannot read " + filename);
        return std::nullopt;
    }
    return FormatMD5(md5);
}

bool AssetUtils::AddFileTo(engine::crypto::Digest& digest, const std::string& filename) {
    std::error_code status;
    if (!fs::is_regular_file(filename, status)) return false;
    std::ifstream stream(filename, std::ios::binary);
    std::vector<char> chunk(kMd5ChunkSize);
    while (stream) {
        stream.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read is usually short, so just the bytes received are hashed: a 100 KB file
        // gives 65536 and then 36864.
        const auto got = static_cast<size_t>(stream.gcount());
        digest.Update(engine::crypto::ByteView(reinterpret_cast<const uint8_t*>(chunk.data()), got));
    }
    // A complete read ends with eof set. A file that failed to open skips the loop without eof and
    // is reported here as well.
    if (!stream.eof()) {
        engine::Log::Error("BuildFileMd5: cannot read " + filename);
        return false;
    }
    return true;
}

std::string AssetUtils::FormatMD5(engine::crypto::ByteView bytes) {
    return engine::crypto::Hex::Encode(bytes);
}

Bytes AssetUtils::CreateMD5(engine::crypto::ByteView bytes) {
    return engine::crypto::Hash::Md5(bytes);
}

// Deletes the contents but keeps the folder itself; a missing folder is left alone. A failed
// deletion throws to the caller.
void AssetUtils::Empty(const std::string& folder) {
    std::error_code status;
    if (!fs::is_directory(folder, status)) return;
    std::vector<fs::path> subFolders;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory()) {
            // Subfolders are set aside and removed after the walk, so no directory tree is deleted
            // while the iterator is still in use.
            subFolders.push_back(entry.path());
        } else {
            fs::remove(entry.path());
        }
    }
    for (const fs::path& subFolder : subFolders) fs::remove_all(subFolder);
}
