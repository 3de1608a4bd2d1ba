/*
 * Reads and writes whole files in binary mode; a failed read is reported through the result, a
 * failed write by an exception.
 */
#include "platform/assets/FileBytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace engine {

namespace {

std::optional<crypto::Bytes> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::optional<crypto::Bytes> FileBytes::Read(const std::filesystem::path& file, std::string* error) {
    std::error_code status;
    // The error_code overload reports a failed lookup as false instead of throwing. A folder also
    // counts as no such file.
    if (!std::filesystem::is_regular_file(file, status)) return Fail(error, "no such file: " + file.string());
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return Fail(error, "cannot open " + file.string() + ": " + std::strerror(errno));
    crypto::Bytes content;
    const auto size = std::filesystem::file_size(file, status);
    // Only a hint that saves regrowing the buffer. A failed file_size returns the largest value of
    // its type, which must not reach reserve.
    if (!status) content.reserve(size);
    content.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    if (stream.bad()) return Fail(error, "cannot read " + file.string());
    return content;
}

void FileBytes::Write(const std::filesystem::path& file, crypto::ByteView content) {
    // A bare file name such as "a.bin" has an empty parent path, so there is no folder to create.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    // Closing flushes what is still buffered, so the one check after it covers a failed open,
    // write or flush.
    stream.close();
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace engine
