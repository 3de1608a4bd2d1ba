#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Batches of fragments worked through in order on a thread of its own: first `start`, then `each` for every
// batch handed over, and `end` once the owner closes the lane. The first failure stops the work and is kept
// for the owner. Batches are shared, so several lanes can work through the same bytes at once. Pushed to
// and finished from one owner thread.
class FragmentLane {
public:
    using Fragments = std::vector<std::string>;
    using Batch = std::shared_ptr<const Fragments>;
    struct Work {
        std::function<void()> start;
        std::function<void(const Fragments&)> each;
        std::function<void()> end;
    };

    explicit FragmentLane(Work work);
    // Works through what was handed over, then ends.
    ~FragmentLane();
    FragmentLane(const FragmentLane&) = delete;
    FragmentLane& operator=(const FragmentLane&) = delete;

    void Push(Batch batch);
    // The failure so far, if any, without waiting.
    std::exception_ptr Failure();
    // Closes the lane and waits until everything handed over and the end are done; the failure, if any.
    std::exception_ptr Finish();

private:
    void Run();
    void Close();

    Work _work;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Batch> _pending;
    bool _closing = false;
    bool _done = false;
    std::exception_ptr _failure;
    std::thread _thread;
};
