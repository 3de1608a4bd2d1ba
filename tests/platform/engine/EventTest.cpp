/*
 * Covers what happens to an event's listener list when it changes around a raise. Listeners remove
 * themselves, add others, lose their owner or throw, and the tests check who is called and how
 * many stay registered. Raise calls the listeners in the order they were added.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {

class EventTest : public EngineFixture {};

TEST_F(EventTest, ListenersMayRemoveThemselvesWhileRaised) {
    engine::Event<int> event;
    std::vector<std::string> calls;
    // Declared before Add because the listener captures it by reference; it receives its value
    // before the first raise reads it.
    engine::EventToken once;
    once = event.Add([&](int value) {
        calls.push_back("once " + std::to_string(value));
        event.Remove(once);
    });
    event.Add([&](int value) { calls.push_back("always " + std::to_string(value)); });

    event.Raise(1);
    event.Raise(2);

    EXPECT_THAT(calls, ElementsAre("once 1", "always 1", "always 2"));
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(EventTest, RaiseUsesASnapshotAndTokensCountRegistrations) {
    engine::Event<> event;
    int calls = 0;
    auto listener = [&] { ++calls; };
    auto first = event.Add(listener);
    event.Add(listener);
    // Adds a listener on every raise. The second raise reaches the remaining original and the one
    // added during the first, again two calls, while the one it adds itself has to wait.
    event.Add([&] { event.Add(listener); });

    event.Raise();
    EXPECT_EQ(calls, 2) << "the listener added during the raise waits for the next one";
    event.Remove(first);
    calls = 0;
    event.Raise();
    EXPECT_EQ(calls, 2);
    event.RemoveAll();
    EXPECT_EQ(event.Count(), 0u);
}

TEST_F(EventTest, ListenerOfADeadOwnerIsDroppedAndExceptionsAreLogged) {
    engine::Event<const std::string&> event;
    std::vector<std::string> calls;
    auto owner = engine::SceneObject::Create("Owner");
    event.Add([&](const std::string& text) { calls.push_back("owned " + text); }, owner);
    event.Add([](const std::string&) { throw std::runtime_error("listener failed"); });
    event.Add([&](const std::string& text) { calls.push_back("last " + text); });

    event.Raise("a");
    engine::DestroyImmediate(owner);
    event.Raise("b");

    EXPECT_THAT(calls, ElementsAre("owned a", "last a", "last b"));
    // The owned listener is gone. The throwing one stays registered, and its two raises account
    // for the two errors.
    EXPECT_EQ(event.Count(), 2u);
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(CapturedLog().Contains("listener failed"));
}

}  // namespace
