#pragma once

#include <sys/uio.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/download/FragmentLane.h"
#include "platform/crypto/Digest.h"

// Appends the streamed fragments of one download to its partial file and keeps the MD5 of the whole file,
// off the thread that receives the fragments, which only hands them over. Two lanes work through the same
// batches at once: one appends them (one gathered write per batch), the other hashes them (after the part
// a resumed file already holds, once, first). The first failure stops the writing and is thrown to the
// owner by the next call. Main thread only (the lanes are their own).
class PartialFileWriter {
public:
    static constexpr std::size_t ReadChunkSize = 256 * 1024;

    explicit PartialFileWriter(std::string path);
    // Writes what was handed over, then closes the file.
    ~PartialFileWriter() = default;
    PartialFileWriter(const PartialFileWriter&) = delete;
    PartialFileWriter& operator=(const PartialFileWriter&) = delete;

    // Hands `fragments` over to be appended in order. Rethrows the writer's failure, if any.
    void Append(std::vector<std::string> fragments);
    // Waits until everything handed over is written and the file is closed; the MD5 of the whole file as
    // lower-case hexadecimal text. Rethrows the writer's failure (std::ios_base::failure for an I/O error).
    std::string Finish();

private:
    // The hashing lane's work.
    void HashExistingPart();
    void HashFragments(const FragmentLane::Fragments& fragments);
    void FinishHash();
    // The writing lane's work.
    void WriteFragments(const FragmentLane::Fragments& fragments);
    void WriteAll(std::vector<iovec>& pieces);
    void CloseFile();

    std::string _path;
    // The length of the part already there, measured before anything is appended; none when unreadable.
    std::optional<std::uintmax_t> _existingSize;
    engine::crypto::Digest _digest{engine::crypto::DigestKind::Md5};
    std::string _md5;
    int _descriptor = -1;  // the partial file, opened for appending at the first fragments
    // Last, so that they end (working through what was handed over) before what they use.
    FragmentLane _writing;
    FragmentLane _hashing;
};
