/*
 * Checks a background worker that holds at most one waiting job: a newer post replaces the waiting
 * one but leaves the running one alone. The tests hold the first job on a promise, post more
 * behind it, then release it and read the names of the jobs that ran.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/utils/LatestJobWorker.h"

using MirelSDK::LatestJobWorker;

namespace {

// The names of the jobs that ran, in order, from the worker's thread.
class RunLog {
public:
    // The job keeps a pointer to this log, so the log is declared before the worker and outlives
    // it.
    LatestJobWorker::Job Job(std::string name) {
        return [this, name] {
            std::lock_guard lock(mutex_);
            names_.push_back(name);
        };
    }
    std::vector<std::string> Names() {
        std::lock_guard lock(mutex_);
        return names_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> names_;
};

// Posts `job` to run once `release` is set, and returns once it is running (so the next post waits).
void PostHeldJob(LatestJobWorker& worker, LatestJobWorker::Job job, std::future<void> release) {
    // Promise and future can only be moved, so shared pointers let the lambda be copied.
    auto started = std::make_shared<std::promise<void>>();
    std::future<void> running = started->get_future();
    auto held = std::make_shared<std::future<void>>(std::move(release));
    worker.Post([job, started, held] {
        started->set_value();
        held->wait();
        job();
    });
    // Without this wait, the next post could replace the held job before it starts.
    running.wait();
}

}  // namespace

TEST(LatestJobWorkerTest, AJobPostedWhileAnotherWaitsReplacesItAndFlushWaitsForTheLast) {
    RunLog log;
    std::promise<void> release;
    LatestJobWorker worker;
    PostHeldJob(worker, log.Job("running"), release.get_future());
    worker.Post(log.Job("replaced"));
    worker.Post(log.Job("newest"));
    release.set_value();
    worker.Flush();
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"running", "newest"}));

    worker.Post(log.Job("after a flush"));
    worker.Flush();
    EXPECT_EQ(log.Names().back(), "after a flush");
}

TEST(LatestJobWorkerTest, DestroyingTheWorkerFinishesTheRunningAndTheWaitingJob) {
    RunLog log;
    std::promise<void> release;
    {
        LatestJobWorker worker;
        PostHeldJob(worker, log.Job("running"), release.get_future());
        worker.Post(log.Job("waiting"));
        // The release must come before the scope ends, because the destructor waits for the held
        // job.
        release.set_value();
    }
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"running", "waiting"}));
}
