/*
 * Gets plain bytes from an enciphered file by trying a native library function first and a
 * replaceable fallback cipher second. The native function works from the file path and fills a
 * heap buffer, while the fallback receives the whole file in memory. A file whose length cannot be
 * read ends both ways with an exception; a missing or failing native function only leads on to the
 * fallback.
 */
#include "framework/device/NativeFileDecryptor.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#include "framework/DebugUtil.h"
#include "platform/assets/FileBytes.h"

namespace MirelSDK {
namespace {

constexpr const char* kFallbackWarning = "新的解密方式失败，将采用旧的解密方式, 文件名: ";

std::uintmax_t FileLength(const std::string& filePath) {
    std::error_code error;
    const auto length = std::filesystem::file_size(filePath, error);
    if (error) throw std::runtime_error("Cannot open the bundle file " + filePath + ": " + error.message());
    return length;
}

// The length is tested before reading, so an oversized file is refused without being loaded:
// 2,147,483,647 bytes pass, one more throws.
engine::crypto::Bytes ReadWholeFile(const std::string& filePath) {
    const auto length = FileLength(filePath);
    if (length > static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::overflow_error("The bundle file " + filePath + " is too long to read");
    }
    std::optional<engine::crypto::Bytes> bytes = engine::FileBytes::Read(filePath);
    if (!bytes) throw std::runtime_error("Cannot read the bundle file " + filePath);
    return std::move(*bytes);
}

// A buffer from the native heap, freed with free() at whatever address it holds at the end.
struct NativeBuffer {
    void* address;
    // An empty file asks for 1 byte, since malloc(0) may return null and that would be taken for a
    // failed allocation.
    explicit NativeBuffer(std::uintmax_t length) : address(std::malloc(length > 0 ? length : 1)) {
        if (address == nullptr) throw std::bad_alloc();
    }
    ~NativeBuffer() { std::free(address); }
    NativeBuffer(const NativeBuffer&) = delete;
    NativeBuffer& operator=(const NativeBuffer&) = delete;
};

}  // namespace

void NativeFileDecryptor::SetFallback(Fallback fallback) {
    s_fallback = std::move(fallback);
}

void NativeFileDecryptor::Reset() {
    s_entry.reset();
}

// The outer optional means "not looked up yet" and an empty function inside it means "not found",
// so a missing entry is kept too and not searched for again until Reset.
const engine::NativeBridge::FileDecryptor& NativeFileDecryptor::Entry() {
    if (!s_entry) s_entry = engine::NativeBridge::Current().FindFileDecryptor("AESNative", "AESDecryptFile");
    return *s_entry;
}

std::optional<engine::crypto::Bytes> NativeFileDecryptor::TryNative(const std::string& filePath) {
    const auto length = FileLength(filePath);
    const auto& entry = Entry();
    if (!entry) {
        DebugUtil::LogWarning(kFallbackWarning + filePath);
        return std::nullopt;
    }
    NativeBuffer buffer(length);
    std::int32_t plainLength = 0;
    // Starts as a failure, so an exception from the entry ends in the same fallback branch as a
    // non-zero status.
    std::int32_t status = -1;
    try {
        // The entry gets the address of the pointer and may change it; NativeBuffer frees whatever
        // it holds afterwards.
        status = entry(filePath.c_str(), &buffer.address, &plainLength);
    } catch (const std::exception& error) {
        DebugUtil::LogWarning(std::string(error.what()));
    }
    // A null address is accepted with length 0, which gives an empty but successful result. A
    // negative length must stop here, as it would make an invalid range for the copy below.
    if (status != 0 || plainLength < 0 || (plainLength > 0 && buffer.address == nullptr)) {
        DebugUtil::LogWarning(kFallbackWarning + filePath);
        return std::nullopt;
    }
    const auto* plain = static_cast<const std::uint8_t*>(buffer.address);
    return engine::crypto::Bytes(plain, plain + plainLength);
}

engine::crypto::Bytes NativeFileDecryptor::DecryptFile(const std::string& filePath) {
    // Tests whether there is a result, not its size, so an empty plain file does not trigger the
    // fallback.
    if (auto plain = TryNative(filePath)) return std::move(*plain);
    if (!s_fallback) throw std::runtime_error("No fallback cipher is set for bundle files");
    std::optional<engine::crypto::Bytes> plain = s_fallback(ReadWholeFile(filePath));
    if (!plain) throw std::runtime_error("The fallback cipher gave nothing for " + filePath);
    return std::move(*plain);
}

}  // namespace MirelSDK
