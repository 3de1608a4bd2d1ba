/*
 * Follows remote config values from a scripted server through fetching to activation. A fetch
 * returns a task that ends on a worker thread: Wait blocks until then, and continuations run
 * either there or in a later frame on the main thread. Fetched values reach GetValue only once
 * ActivateFetched is called, so tests fetch, wait, activate and then read.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/services/LocalRemoteConfig.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

class LocalRemoteConfigTest : public EngineFixture {
protected:
    LocalRemoteConfig service;
};

}  // namespace

TEST_F(LocalRemoteConfigTest, FetchEndsOnAWorkerAndValuesAreActiveOnlyAfterActivation) {
    service.SetServerValue("group", "B");
    const auto task = service.FetchAsync(0s);
    std::thread::id worker;
    task->ContinueWith([&](const FetchTaskState& state) {
        worker = std::this_thread::get_id();
        EXPECT_TRUE(state.IsCompleted);
    });
    task->Wait();
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(service.Info().fetchTime, FixedNow());
    // The fetch has succeeded, yet the key does not read as "B" until the activation below.
    EXPECT_EQ(service.GetValue("group"), "");
    EXPECT_TRUE(service.ActivateFetched());
    EXPECT_EQ(service.GetValue("group"), "B");
    // Nothing new was fetched since the last activation, so a second one reports false.
    EXPECT_FALSE(service.ActivateFetched());

    // On a finished task a continuation runs before ContinueWith returns, with no wait needed.
    bool ranAtOnce = false;
    task->ContinueWith([&](const FetchTaskState&) { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
}

TEST_F(LocalRemoteConfigTest, MainThreadContinuationRunsInALaterFrame) {
    const auto task = service.FetchAsync(0s);
    int calls = 0;
    task->ContinueWithOnMainThread([&](const FetchTaskState&) {
        EXPECT_TRUE(Engine::IsMainThread());
        ++calls;
    });
    task->Wait();
    // Waiting blocks the main thread without running a frame, so the continuation cannot have run
    // yet.
    EXPECT_EQ(calls, 0);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(LocalRemoteConfigTest, MainThreadContinuationRunsAfterEveryOwnerLetTheTaskGo) {
    int calls = 0;
    {
        LocalRemoteConfig shortLived;  // its destructor joins the worker, which then lets the task go
        shortLived.FetchAsync(0s)->ContinueWithOnMainThread([&](const FetchTaskState& state) {
            EXPECT_TRUE(state.IsCompleted);
            ++calls;
        });
    }
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(LocalRemoteConfigTest, FreshValuesComeFromTheCache) {
    // The argument is the greatest age accepted for cached values. The first call has no cache and
    // asks the server, the second is served from the cache, and an age of zero asks the server
    // again.
    service.FetchAsync(12h)->Wait();
    service.FetchAsync(12h)->Wait();
    EXPECT_EQ(service.ServerFetchCount(), 1);
    service.FetchAsync(0s)->Wait();
    EXPECT_EQ(service.ServerFetchCount(), 2);
}

TEST_F(LocalRemoteConfigTest, FailedAndThrottledFetchesKeepTheActiveValues) {
    service.SetServerValue("k", "1");
    service.FetchAsync(0s)->Wait();
    service.ActivateFetched();
    service.SetServerValue("k", "2");

    service.SetFetchOutcome(LocalRemoteConfig::FetchOutcome::Error);
    service.FetchAsync(0s)->Wait();
    EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(service.Info().lastFetchFailureReason, FetchFailureReason::Error);
    // The server already holds "2", but a failed fetch leaves nothing to activate.
    EXPECT_FALSE(service.ActivateFetched());

    const auto until = FixedNow() + 1h;
    service.SetFetchOutcome(LocalRemoteConfig::FetchOutcome::Throttled, until);
    service.FetchAsync(0s)->Wait();
    EXPECT_EQ(service.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(service.Info().throttledEndTime, until);

    service.SetFetchOutcome(LocalRemoteConfig::FetchOutcome::Success);
    service.FetchAsync(0s)->Wait();  // still throttled
    EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(service.GetValue("k"), "1");

    service.SetFetchOutcome(LocalRemoteConfig::FetchOutcome::Pending);
    // Two hours pass the throttle's end at one hour. Without this step the fetch would fail as
    // throttled again and never reach the scripted Pending outcome.
    Clock::Advance(2h);
    service.FetchAsync(0s)->Wait();
    EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Pending);
}
