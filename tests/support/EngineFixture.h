#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

// Base of every test that needs the engine. Each test gets:
//   - a fresh engine::Engine (current for the test, destroyed after it),
//   - the wall clock fixed at FixedNow() (2024-03-01 12:00:00 UTC) in the zone kTimeZone (UTC+8, no DST),
//   - a new, empty persistent data folder set on engine::Application (removed after the test),
//   - the engine log captured (CapturedLog()).
// Everything is put back when the test ends. Drive frames with Frames(); never sleep.
// The engine is destroyed after the test body, and its teardown still runs OnDisable/OnDestroy: a
// component must not point at a local of the test body (share it through a std::shared_ptr instead).
//
//   class MyTest : public EngineFixture {};
//   TEST_F(MyTest, Works) { auto object = engine::SceneObject::Create("A"); Frames(2); ... }
class EngineFixture : public ::testing::Test {
public:
    static constexpr float kFrameTime = engine::Engine::kDefaultFrameTime;
    static constexpr const char* kTimeZone = "CST-8";

    static std::chrono::system_clock::time_point FixedNow();

protected:
    EngineFixture();
    ~EngineFixture() override;

    engine::Engine& TheEngine() { return *engine_; }
    engine::Log::Capture& CapturedLog() { return log_; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    void Frames(int count = 1, float dt = kFrameTime) { engine_->RunFrames(count, dt); }
    // Steps frames, waiting on the sockets between them, until `done` holds; false after `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        return engine_->RunUntil(done, maxFrames);
    }

private:
    std::filesystem::path dataFolder_;
    std::string previousDataPath_;
    engine::Log::Capture log_;
    std::unique_ptr<engine::Engine> engine_;
};
