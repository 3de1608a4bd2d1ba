/*
 * Receives downloaded fragments on the owner's thread and gives each batch to two lanes, one
 * writing it to the file and one feeding it to the MD5. The lanes share the batch read-only and
 * otherwise keep to their own fields: the descriptor belongs to the writing lane, the digest to
 * the hashing lane. Append may be called many times, then Finish waits for both lanes and returns
 * the hash text. An error in either lane surfaces in the owner's next Append or Finish.
 */
#include "assets/download/PartialFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "assets/bundles/AssetUtils.h"

namespace fs = std::filesystem;

namespace {

// 0 when there is no file yet.
std::optional<std::uintmax_t> MeasureExistingPart(const std::string& path) {
    // A missing file leaves the error code clear and counts as 0 bytes; a set code means the path
    // could not be examined, which gives no size at all.
    std::error_code error;
    if (!fs::exists(path, error)) return error ? std::nullopt : std::optional<std::uintmax_t>(0);
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return std::nullopt;
    return size;
}

}  // namespace

// The lanes' threads start during construction and use `this` at once. The path, size, digest and
// descriptor are declared before them and so are ready by then.
PartialFileWriter::PartialFileWriter(std::string path)
    : _path(std::move(path)),
      _existingSize(MeasureExistingPart(_path)),
      _writing(
          {[] {}, [this](const auto& fragments) { WriteFragments(fragments); }, [this] { CloseFile(); }}),
      _hashing({[this] { HashExistingPart(); }, [this](const auto& fragments) { HashFragments(fragments); },
                [this] { FinishHash(); }}) {}

void PartialFileWriter::Append(std::vector<std::string> fragments) {
    // Both lanes are checked before the batch is handed to either. A failure in a batch still
    // being worked on shows up in a later call.
    for (FragmentLane* lane : {&_writing, &_hashing}) {
        if (const std::exception_ptr failure = lane->Failure()) std::rethrow_exception(failure);
    }
    const auto batch = std::make_shared<const FragmentLane::Fragments>(std::move(fragments));
    _writing.Push(batch);
    _hashing.Push(batch);
}

std::string PartialFileWriter::Finish() {
    const std::exception_ptr writing = _writing.Finish();
    // Both lanes are finished before anything is rethrown, so neither is still running when the
    // exception leaves. If both failed, the write error is the one reported. The wait also makes
    // `_md5`, set on the hashing thread, ready to read here.
    const std::exception_ptr hashing = _hashing.Finish();
    if (writing) std::rethrow_exception(writing);
    if (hashing) std::rethrow_exception(hashing);
    return _md5;
}

void PartialFileWriter::HashExistingPart() {
    if (!_existingSize) throw std::runtime_error("the partial file cannot be read");
    if (*_existingSize == 0) return;
    std::ifstream stream(_path, std::ios::binary);
    std::vector<char> chunk(ReadChunkSize);
    // Reads exactly the measured length and not to the end of the file, because the writing lane
    // may already be appending. Those new bytes also arrive as fragments and would be hashed
    // twice. A part of 600 KiB is read as 256, 256 and 88 KiB.
    for (std::uintmax_t left = *_existingSize; left > 0;) {
        stream.read(chunk.data(), static_cast<std::streamsize>(std::min<std::uintmax_t>(left, chunk.size())));
        const auto got = static_cast<std::size_t>(stream.gcount());
        // The file gave no bytes before the measured length was reached, so the hash could not
        // cover the whole part.
        if (got == 0) throw std::runtime_error("the partial file cannot be read");
        _digest.Update(std::string_view(chunk.data(), got));
        left -= got;
    }
}

void PartialFileWriter::HashFragments(const FragmentLane::Fragments& fragments) {
    for (const std::string& fragment : fragments) _digest.Update(fragment);
}

void PartialFileWriter::FinishHash() {
    const engine::crypto::Bytes md5 = _digest.Finish();
    if (md5.empty()) throw std::runtime_error("the partial file cannot be hashed");
    _md5 = AssetUtils::FormatMD5(md5);
}

void PartialFileWriter::WriteFragments(const FragmentLane::Fragments& fragments) {
    // Opened by the first batch, so a download that brings none creates no file. O_APPEND puts the
    // new bytes after the part already there.
    if (_descriptor < 0) {
        _descriptor = ::open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (_descriptor < 0) throw std::runtime_error("cannot open the partial file");
    }
    std::vector<iovec> pieces;
    pieces.reserve(fragments.size());
    for (const std::string& fragment : fragments)
        pieces.push_back({const_cast<char*>(fragment.data()), fragment.size()});
    WriteAll(pieces);
}

// Writes all the pieces in order, however many calls that takes, and changes the entries as it
// goes. With pieces of 5 and 10 bytes and a call that writes 8, the first is used up and the
// second moves on by 3, leaving 7 for the next call.
void PartialFileWriter::WriteAll(std::vector<iovec>& pieces) {
    for (std::size_t first = 0; first < pieces.size();) {
        // writev refuses more than IOV_MAX pieces in one call, so a larger batch is split over
        // several.
        const int count = static_cast<int>(std::min<std::size_t>(pieces.size() - first, IOV_MAX));
        const ssize_t written = ::writev(_descriptor, pieces.data() + first, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            // The error is copied before close, which may change errno. The descriptor is closed
            // here because a lane that failed does not go on to CloseFile.
            const std::error_code error(errno, std::generic_category());
            ::close(std::exchange(_descriptor, -1));
            throw std::ios_base::failure("cannot write the partial file", error);
        }
        // Skips what was written; a short write leaves the rest of a piece for the next round.
        for (auto left = static_cast<std::size_t>(written); left > 0;) {
            iovec& piece = pieces[first];
            const std::size_t taken = std::min(left, piece.iov_len);
            piece.iov_base = static_cast<char*>(piece.iov_base) + taken;
            piece.iov_len -= taken;
            left -= taken;
            if (piece.iov_len == 0) ++first;
        }
        while (first < pieces.size() && pieces[first].iov_len == 0) ++first;
    }
}

void PartialFileWriter::CloseFile() {
    // No batch came, so there is nothing to close.
    if (_descriptor < 0) return;
    const int closed = ::close(std::exchange(_descriptor, -1));
    // On Linux an interrupted close has already released the descriptor, so EINTR is neither an
    // error nor a reason to close again.
    if (closed != 0 && errno != EINTR)
        throw std::ios_base::failure("cannot close the partial file",
                                     std::error_code(errno, std::generic_category()));
}
