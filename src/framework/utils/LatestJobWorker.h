#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace MirelSDK {

// Runs posted jobs one at a time on its own thread, started by the first Post. A job posted while another
// is waiting replaces the waiting one, so the newest wins and an older one never runs after it. A job must
// not throw. Flush and the destructor wait until the running job and the waiting one are done. Post, Flush
// and the destructor are for one owning thread.
class LatestJobWorker {
public:
    using Job = std::function<void()>;

    LatestJobWorker() = default;
    ~LatestJobWorker();
    LatestJobWorker(const LatestJobWorker&) = delete;
    LatestJobWorker& operator=(const LatestJobWorker&) = delete;

    void Post(Job job);
    // Returns once every posted job that was not replaced has run.
    void Flush();

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _changed;
    Job _waiting;
    bool _running = false;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace MirelSDK
