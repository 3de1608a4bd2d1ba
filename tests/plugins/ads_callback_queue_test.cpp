/*
 * Tests the contract between the threads that push callbacks and the one that drains them. Actions
 * run on the thread that calls Drain, in the order of their pushes, and pushing stays possible
 * during a drain, from another thread or from within an action. Drain goes on until the queue is
 * empty, unless an action throws.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "plugins/ads/CallbackActionQueue.h"

using Mirelkit::CallbackActionQueue;

TEST(CallbackActionQueueTest, ActionsPushedFromAnotherThreadWhileDrainingAllRunOnceInOrder) {
    constexpr int kActions = 10000;
    CallbackActionQueue queue;
    std::vector<int> ran;
    std::atomic<bool> pushed{false};
    std::thread producer([&] {
        // The vector needs no lock, because the actions touch it on the draining thread alone; the
        // producer just queues them.
        for (int i = 0; i < kActions; ++i) queue.Push([&ran, i] { ran.push_back(i); });
        pushed = true;
    });
    while (!pushed) queue.Drain();
    producer.join();
    // The loop can see the flag right after the last pushes, with actions still queued. This drain
    // takes them.
    queue.Drain();

    ASSERT_EQ(ran.size(), static_cast<size_t>(kActions));
    for (int i = 0; i < kActions; ++i) ASSERT_EQ(ran[i], i);
}

TEST(CallbackActionQueueTest, APushWhileALongActionRunsIsKeptAndRunsInTheSameDrain) {
    CallbackActionQueue queue;
    std::vector<std::string> ran;
    std::mutex mutex;
    std::condition_variable changed;
    bool running = false;
    bool pushed = false;
    queue.Push([&] {
        std::unique_lock lock(mutex);
        running = true;
        changed.notify_all();
        // Runs until the other thread's push has returned (a queue that locks producers out while an
        // action runs keeps it waiting past its 200 ms); bounded, so a blocked push fails instead of hanging.
        changed.wait_for(lock, std::chrono::seconds(5), [&] { return pushed; });
        ran.push_back("long");
    });
    std::thread producer([&] {
        {
            // Waits until the action is under way. The scope frees the test's mutex before Push,
            // so nothing but the queue itself could hold the push up.
            std::unique_lock lock(mutex);
            changed.wait_for(lock, std::chrono::seconds(5), [&] { return running; });
        }
        queue.Push([&] { ran.push_back("pushed meanwhile"); });
        std::lock_guard lock(mutex);
        pushed = true;
        changed.notify_all();
    });
    queue.Drain();
    producer.join();

    EXPECT_EQ(ran, (std::vector<std::string>{"long", "pushed meanwhile"}));
}

TEST(CallbackActionQueueTest, AnActionsOwnActionsRunInTheSameDrain) {
    CallbackActionQueue queue;
    std::vector<int> ran;
    queue.Push([&] {
        ran.push_back(1);
        // Queued behind 2, which is already waiting, hence the order 1, 2, 3.
        queue.Push([&] { ran.push_back(3); });
    });
    queue.Push([&] { ran.push_back(2); });
    queue.Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.Count(), 0u);
}

TEST(CallbackActionQueueTest, AThrowingActionEndsTheDrainAndTheRestRunNextTime) {
    CallbackActionQueue queue;
    std::vector<int> ran;
    queue.Push([&] { ran.push_back(1); });
    queue.Push([&] {
        // Pushed during the drain, so it lines up behind 3. The throwing action itself is used up
        // and does not throw again next time.
        queue.Push([&] { ran.push_back(4); });
        throw std::runtime_error("boom");
    });
    queue.Push([&] { ran.push_back(3); });
    // An empty action must not upset the drain that reaches it.
    queue.Push(nullptr);
    EXPECT_THROW(queue.Drain(), std::runtime_error);
    EXPECT_EQ(ran, std::vector<int>{1});
    queue.Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4})) << "the untaken rest keeps its place ahead of newer actions";
}
