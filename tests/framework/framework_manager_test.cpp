/*
 * Checks the per-type singletons behind Manager and the per-frame callbacks of GeneralUpdate.
 * Instance returns the living component of its type, adopts one that was added elsewhere, or
 * creates one on a hidden host object that survives scene loads. InitImmediately runs only when
 * Instance does the creating, so the test managers count or act there.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/GeneralUpdate.h"
#include "framework/Manager.h"
#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

namespace MirelSDK::Tests {

class CountingManager : public Manager<CountingManager> {
public:
    void InitImmediately() override { ++initCount; }
    int initCount = 0;
};
ENGINE_REGISTER_COMPONENT(CountingManager, "MirelSDK.Tests.CountingManager")

// Its first creation starts a worker that reads Instance while the main thread still holds the lock.
class RacedManager : public Manager<RacedManager> {
public:
    void InitImmediately() override {
        ++created;
        // Not joined here: the worker may be waiting for the lock this thread holds, so a join
        // would hang.
        worker = std::thread([this] { workerSaw = Manager<RacedManager>::Instance().Get(); });
    }
    static inline std::atomic<int> created{0};
    std::thread worker;
    std::atomic<RacedManager*> workerSaw{nullptr};
};
ENGINE_TYPE_NAME(RacedManager, "MirelSDK.Tests.RacedManager")

namespace {

class ManagerTest : public EngineFixture {};

TEST_F(ManagerTest, CreatesOneHiddenKeptHostNamedAfterTheType) {
    engine::SceneManager::RegisterScene("Next", [] {});
    engine::Ref<CountingManager> first = Manager<CountingManager>::Instance();
    engine::Ref<CountingManager> second = Manager<CountingManager>::Instance();

    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->initCount, 1);
    engine::Ref<engine::SceneObject> host = first->GetSceneObject();
    // The host is named after the registered type name, with a fixed suffix.
    EXPECT_EQ(host->Name(), "MirelSDK.Tests.CountingManager (Singleton)");
    EXPECT_TRUE(host->HideFromHierarchy());

    engine::SceneManager::LoadScene("Next");
    TheEngine().Step(0.1f);
    EXPECT_TRUE(first);
    EXPECT_EQ(Manager<CountingManager>::Instance(), first);
}

TEST_F(ManagerTest, AdoptsAComponentAddedElsewhereWithoutInitImmediately) {
    engine::Ref<CountingManager> own = engine::SceneObject::Create("Holder")->AddComponent<CountingManager>();

    EXPECT_EQ(Manager<CountingManager>::Instance(), own);
    // The count of 0 shows that adopting a component does not run InitImmediately.
    EXPECT_EQ(own->initCount, 0);
    EXPECT_EQ(own->GetSceneObject()->Name(), "Holder");
}

TEST_F(ManagerTest, ReadAfterTheInstanceDiedCreatesANewOne) {
    engine::Ref<CountingManager> first = Manager<CountingManager>::Instance();
    // Destroying the host kills the component too. The next read must notice this and create and
    // initialize a new one instead of returning the dead reference.
    engine::DestroyImmediate(first->GetSceneObject());

    engine::Ref<CountingManager> second = Manager<CountingManager>::Instance();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->initCount, 1);
}

TEST_F(ManagerTest, WorkerReadRacingTheFirstMainThreadReadYieldsTheSameInstance) {
    // The counter is static and keeps its value if the test is repeated in one process.
    RacedManager::created = 0;
    engine::Ref<RacedManager> main = Manager<RacedManager>::Instance();
    // Joined before workerSaw is read, so the worker has stored its result. A std::thread still
    // joinable at destruction would also end the program.
    main->worker.join();

    EXPECT_EQ(RacedManager::created, 1);
    EXPECT_EQ(main->workerSaw.load(), main.Get());
}

TEST_F(ManagerTest, GeneralUpdateRunsEachRegistrationOncePerFrameInOrder) {
    std::vector<int> calls;
    engine::Ref<GeneralUpdate> updates = Manager<GeneralUpdate>::Instance();
    EXPECT_EQ(updates->GetSceneObject()->Name(), "MirelSDK.GeneralUpdate (Singleton)");
    const std::function<void()> twice = [&] { calls.push_back(2); };
    updates->Register([&] { calls.push_back(1); });
    // A null callback is accepted and never called.
    updates->Register(nullptr);
    updates->Register(twice);
    // Registering the same function twice is not merged, so it runs twice per frame.
    updates->Register(twice);

    TheEngine().Step(0.1f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(ManagerTest, GeneralUpdateRunsCallbacksRegisteredDuringAFrameFromTheNextFrame) {
    std::vector<int> calls;
    engine::Ref<GeneralUpdate> updates = Manager<GeneralUpdate>::Instance();
    updates->Register([&] {
        calls.push_back(1);
        // True only in the first frame, so the second adds no further callbacks.
        if (calls.size() == 1) {
            // Many additions at once, to show that the list may grow while it is being walked.
            for (int i = 0; i < 64; ++i) {
                Manager<GeneralUpdate>::Instance()->Register([&] { calls.push_back(2); });
            }
        }
    });

    TheEngine().Step(0.1f);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    TheEngine().Step(0.1f);
    // 1 from the first frame, then 1 from the outer callback and 64 from the new ones.
    EXPECT_EQ(calls.size(), 66u);
}

}  // namespace
}  // namespace MirelSDK::Tests
