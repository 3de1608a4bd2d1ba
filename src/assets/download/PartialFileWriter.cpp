#include "assets/download/PartialFileWriter.h"

#include <filesystem>
#include <stdexcept>

#include "assets/bundles/AssetUtils.h"

namespace fs = std::filesystem;

PartialFileWriter::PartialFileWriter(std::string path) : _path(std::move(path)), _thread([this] { Run(); }) {}

PartialFileWriter::~PartialFileWriter() {
    {
        std::lock_guard lock(_mutex);
        _closing = true;
    }
    _changed.notify_all();
    _thread.join();
}

void PartialFileWriter::Append(std::vector<std::string> fragments) {
    {
        std::lock_guard lock(_mutex);
        if (_failure) std::rethrow_exception(_failure);
        _pending.push_back(std::move(fragments));
    }
    _changed.notify_all();
}

std::string PartialFileWriter::Finish() {
    std::unique_lock lock(_mutex);
    _closing = true;
    _changed.notify_all();
    _changed.wait(lock, [this] { return _done; });
    if (_failure) std::rethrow_exception(_failure);
    return _md5;
}

void PartialFileWriter::Run() {
    try {
        std::error_code ignored;
        if (fs::exists(_path, ignored) && !AssetUtils::AddFileTo(_digest, _path))
            throw std::runtime_error("the partial file cannot be read");
        std::unique_lock lock(_mutex);
        while (true) {
            _changed.wait(lock, [this] { return !_pending.empty() || _closing; });
            if (_pending.empty()) break;
            const std::vector<std::string> fragments = std::move(_pending.front());
            _pending.pop_front();
            lock.unlock();
            Write(fragments);
            lock.lock();
        }
        lock.unlock();
        if (_file.is_open()) _file.close();
        const engine::crypto::Bytes md5 = _digest.Finish();
        if (md5.empty()) throw std::runtime_error("the partial file cannot be hashed");
        _md5 = AssetUtils::FormatMD5(md5);
    } catch (...) {
        std::lock_guard lock(_mutex);
        _failure = std::current_exception();
    }
    std::lock_guard lock(_mutex);
    _done = true;
    _changed.notify_all();
}

void PartialFileWriter::Write(const std::vector<std::string>& fragments) {
    if (!_file.is_open()) {
        _buffer.resize(WriteBufferSize);
        _file.rdbuf()->pubsetbuf(_buffer.data(), static_cast<std::streamsize>(_buffer.size()));
        _file.open(_path, std::ios::binary | std::ios::app);
        if (!_file) throw std::runtime_error("cannot open the partial file");
        _file.exceptions(std::ios::failbit | std::ios::badbit);
    }
    for (const std::string& fragment : fragments) {
        _file.write(fragment.data(), static_cast<std::streamsize>(fragment.size()));
        _digest.Update(fragment);
    }
}
