/*
 * One mutex guards the queue, the two flags and the kept failure, and one condition variable wakes
 * both sides: the thread for a batch or a close, the owner once the work is over. Finish and the
 * destructor both close the lane first, which lets Run drain the queue and return. After a
 * failure, later batches are dropped.
 */
#include "assets/download/FragmentLane.h"

// The thread is the last member, so the fields Run uses are ready before it starts.
FragmentLane::FragmentLane(Work work) : _work(std::move(work)), _thread([this] { Run(); }) {}

FragmentLane::~FragmentLane() {
    Close();
    _thread.join();
}

void FragmentLane::Push(Batch batch) {
    {
        std::lock_guard lock(_mutex);
        if (_failure) return;
        _pending.push_back(std::move(batch));
    }
    _changed.notify_one();
}

std::exception_ptr FragmentLane::Failure() {
    std::lock_guard lock(_mutex);
    return _failure;
}

std::exception_ptr FragmentLane::Finish() {
    Close();
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _done; });
    return _failure;
}

void FragmentLane::Close() {
    {
        std::lock_guard lock(_mutex);
        _closing = true;
    }
    _changed.notify_all();
}

void FragmentLane::Run() {
    try {
        _work.start();
        std::unique_lock lock(_mutex);
        while (true) {
            _changed.wait(lock, [this] { return !_pending.empty() || _closing; });
            // An empty queue gets past the wait only when closing, so batches pushed before Close
            // are still worked through.
            if (_pending.empty()) break;
            const Batch batch = std::move(_pending.front());
            _pending.pop_front();
            // Unlocked during the work, so Push and Failure do not wait for a slow batch.
            lock.unlock();
            _work.each(*batch);
            lock.lock();
        }
        lock.unlock();
        _work.end();
    } catch (...) {
        std::lock_guard lock(_mutex);
        _failure = std::current_exception();
        _pending.clear();
    }
    {
        std::lock_guard lock(_mutex);
        _done = true;
    }
    _changed.notify_all();
}
