#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/crypto/Digest.h"

// Appends the streamed fragments of one download to its partial file and keeps the MD5 of the whole file,
// on a thread of its own, so the frame that receives the fragments only hands them over: hashing the
// existing part of a resumed file (once, first), the buffered writes and the hashing of the new bytes
// overlap with the transfer. The first failure stops the writing and is thrown to the owner by the next
// call. Main thread only (the worker is its own).
class PartialFileWriter {
public:
    static constexpr std::size_t WriteBufferSize = 256 * 1024;

    explicit PartialFileWriter(std::string path);
    // Writes what was handed over, then closes the file.
    ~PartialFileWriter();
    PartialFileWriter(const PartialFileWriter&) = delete;
    PartialFileWriter& operator=(const PartialFileWriter&) = delete;

    // Hands `fragments` over to be appended in order. Rethrows the writer's failure, if any.
    void Append(std::vector<std::string> fragments);
    // Waits until everything handed over is written and the file is closed; the MD5 of the whole file as
    // lower-case hexadecimal text. Rethrows the writer's failure (std::ios_base::failure for an I/O error).
    std::string Finish();

private:
    void Run();
    void Write(const std::vector<std::string>& fragments);
    void RethrowFailure();

    std::string _path;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::vector<std::string>> _pending;
    bool _closing = false;
    bool _done = false;
    std::exception_ptr _failure;
    std::string _md5;
    // The worker's own.
    engine::crypto::Digest _digest{engine::crypto::DigestKind::Md5};
    std::vector<char> _buffer;
    std::ofstream _file;
    std::thread _thread;
};
