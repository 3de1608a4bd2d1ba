/*
 * A single slot hands jobs from the owning thread to the worker: Post fills it and Run empties it.
 * One condition variable announces both new and finished work, and _mutex guards the slot and the
 * two flags.
 */
#include "framework/utils/LatestJobWorker.h"

namespace MirelSDK {

LatestJobWorker::~LatestJobWorker() {
    if (!_thread.joinable()) return;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
}

void LatestJobWorker::Post(Job job) {
    {
        std::lock_guard lock(_mutex);
        _waiting = std::move(job);
    }
    if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    _changed.notify_all();
}

void LatestJobWorker::Flush() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return !_waiting && !_running; });
}

void LatestJobWorker::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _changed.wait(lock, [this] { return _waiting || _stopping; });
        if (!_waiting) return;
        Job job = std::move(_waiting);
        _waiting = nullptr;
        _running = true;
        lock.unlock();
        // Runs unlocked so that Post can replace the waiting job meanwhile; _running keeps Flush
        // waiting.
        job();
        // Destroys the job's captures before Flush can return.
        job = nullptr;
        lock.lock();
        _running = false;
        _changed.notify_all();
    }
}

}  // namespace MirelSDK
