#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/crypto/Bytes.h"

namespace engine {

// Whole-file reads and writes.
class FileBytes {
public:
    // The file's content; nullopt when it is missing or cannot be read, with the reason in `error`.
    static std::optional<crypto::Bytes> Read(const std::filesystem::path& file, std::string* error = nullptr);
    // Creates the folders above `file` and replaces the file; throws std::runtime_error on failure.
    static void Write(const std::filesystem::path& file, crypto::ByteView content);
};

}  // namespace engine
