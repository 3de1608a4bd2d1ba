/*
 * Follows scene objects and their components from creation to destruction. Small components record
 * or count the hooks they receive, and the tests create objects, step frames and compare the
 * outcome. Destroy and LoadScene take effect at the end of a frame, while DestroyImmediate acts
 * within the call, so many checks depend on whether Frames ran in between. References to a
 * destroyed object turn null wherever they are held.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {

using Journal = std::shared_ptr<std::vector<std::string>>;

// Writes every hook it receives to a shared journal as "<name>.<hook>". The journal is shared because the
// engine outlives the test body and still calls OnDisable and OnDestroy when it is torn down.
class Recorder : public engine::Component {
public:
    explicit Recorder(Journal journal) : journal_(std::move(journal)) {}

protected:
    void OnWake() override { Note("OnWake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnStart() override { Note("OnStart"); }
    void OnFrame(float) override { Note("OnFrame"); }
    void OnLateFrame(float) override { Note("OnLateFrame"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // The argument goes into the note, so pausing and resuming can be told apart.
    void OnPause(bool paused) override { Note(paused ? "OnPause(true)" : "OnPause(false)"); }

private:
    // The name is read when the hook runs, so a renamed object would be noted under its new name.
    void Note(const std::string& hook) { journal_->push_back(Name() + "." + hook); }

    Journal journal_;
};

// Throws on every frame to show that the error stays with this component.
class Thrower : public engine::Component {
protected:
    void OnFrame(float) override { throw std::runtime_error("broken update"); }
};

class Counter : public engine::Component {
public:
    int frames = 0;

protected:
    void OnFrame(float) override { ++frames; }
};

// Answers the message "Rate" by counting it.
class RateListener : public engine::Component {
public:
    int rated = 0;

    bool OnMessage(const std::string& method, const std::string&) override {
        // Returning false tells the sender that the message wasn't handled; if nobody handles it,
        // an error is logged.
        if (method != "Rate") return false;
        ++rated;
        return true;
    }
};

// Moves its object's first child under `keeper` when it is destroyed, as a pool that takes its cells back.
class MovesChildOut : public engine::Component {
public:
    engine::Ref<engine::Transform> keeper;

protected:
    // Needs a child to be present when the hook runs, so the object must be given one before it is
    // destroyed.
    void OnDestroy() override { GetTransform()->GetChild(0)->SetParent(keeper); }
};

class ObjectLifetimeTest : public EngineFixture {};

// The hook moves "Moved" under the keeper while "Doomed" is being destroyed. Being part of the
// tree when destruction began is what counts: the moved object and its own child go as well, and
// the keeper survives without children.
TEST_F(ObjectLifetimeTest, WhatADestroyHookMovesOutOfTheDyingTreeIsDestroyedWithIt) {
    const auto keeper = engine::SceneObject::Create("Keeper");
    const auto doomed = engine::SceneObject::Create("Doomed");
    const auto moved = engine::SceneObject::Create("Moved");
    const auto grandchild = engine::SceneObject::Create("Grandchild");
    moved->GetTransform()->SetParent(doomed->GetTransform());
    grandchild->GetTransform()->SetParent(moved->GetTransform());
    doomed->AddComponent<MovesChildOut>()->keeper = keeper->GetTransform();

    engine::Destroy(doomed);
    Frames(1);
    EXPECT_FALSE(doomed);
    EXPECT_FALSE(moved);
    EXPECT_FALSE(grandchild);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->GetTransform()->ChildCount(), 0);
}

TEST_F(ObjectLifetimeTest, DestroyedObjectStaysUsableInItsFrameAndIsNullEverywhereAfter) {
    auto object = engine::SceneObject::Create("Doomed");
    auto counter = object->AddComponent<Counter>();
    engine::Ref<engine::Transform> transform = object->GetTransform();
    // The same object is held through a reference to its base type, which has to turn null like
    // the others.
    engine::Ref<engine::Object> asObject = object;
    Frames(1);

    engine::Destroy(object);
    // Destroy has only marked the object. Until the frame ends it can be read, renamed and reached
    // through its components.
    EXPECT_TRUE(object);
    EXPECT_EQ(object->Name(), "Doomed");
    object->SetName("Still here");
    EXPECT_EQ(counter->GetSceneObject(), object);
    Frames(1);

    for (bool alive : {static_cast<bool>(object), static_cast<bool>(counter), static_cast<bool>(transform),
                       static_cast<bool>(asObject)}) {
        EXPECT_FALSE(alive);
    }
    // A dead reference compares equal to nullptr, and using it throws NullReference instead of
    // touching a destroyed object.
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(counter.Get(), nullptr);
    EXPECT_THROW(object->Name(), engine::NullReference);
    EXPECT_THROW(*counter, engine::NullReference);
    EXPECT_THROW(transform->Position(), engine::NullReference);
    EXPECT_FALSE(engine::FindFirstActive<Counter>());
}

TEST_F(ObjectLifetimeTest, DestroyImmediateRunsReleaseHooksOfTheWholeTreeAtOnce) {
    auto journal = std::make_shared<std::vector<std::string>>();
    auto parent = engine::SceneObject::Create("Parent");
    auto child = engine::SceneObject::Create("Child");
    child->GetTransform()->SetParent(parent->GetTransform());
    parent->AddComponent<Recorder>(journal);
    child->AddComponent<Recorder>(journal);
    // Removes the notes made by adding the components, leaving only those of the destruction.
    journal->clear();

    engine::DestroyImmediate(parent);

    // The whole tree is disabled before any part of it is destroyed, and the parent precedes the
    // child in both passes. OnDisable can therefore still rely on the rest of the tree.
    EXPECT_THAT(*journal,
                ElementsAre("Parent.OnDisable", "Child.OnDisable", "Parent.OnDestroy", "Child.OnDestroy"));
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_TRUE(engine::Engine::Current().Objects().Roots().empty());
}

TEST_F(ObjectLifetimeTest, HooksFollowTheDocumentedOrder) {
    auto journal = std::make_shared<std::vector<std::string>>();
    auto object = engine::SceneObject::Create("A");
    object->AddComponent<Recorder>(journal);
    EXPECT_THAT(*journal, ElementsAre("A.OnWake", "A.OnEnable"));

    journal->clear();
    // OnStart comes once, ahead of the first update, and not in the second frame.
    Frames(2);
    EXPECT_THAT(*journal,
                ElementsAre("A.OnStart", "A.OnFrame", "A.OnLateFrame", "A.OnFrame", "A.OnLateFrame"));

    journal->clear();
    TheEngine().SetPaused(true);
    // Repeating the current state is no change, so OnPause is noted once.
    TheEngine().SetPaused(true);
    object->SetActive(false);
    // An inactive object gets no frame hooks, so this frame leaves no note. Switching it on again
    // brings OnEnable but neither OnWake nor OnStart a second time. The object marked by Destroy
    // still gets its updates in the last frame, even while paused, and is released afterwards.
    Frames(1);
    object->SetActive(true);
    engine::Destroy(object);
    Frames(1);
    EXPECT_THAT(*journal, ElementsAre("A.OnPause(true)", "A.OnDisable", "A.OnEnable", "A.OnFrame",
                                      "A.OnLateFrame", "A.OnDisable", "A.OnDestroy"));
}

// The child is inactive only through its parent. Activating the parent wakes the component
// although it is disabled, because OnWake depends on the object alone. OnEnable waits for
// SetEnabled, and OnStart for the next frame.
TEST_F(ObjectLifetimeTest, ComponentOnAnInactiveObjectWakesAtFirstActivation) {
    auto journal = std::make_shared<std::vector<std::string>>();
    auto parent = engine::SceneObject::Create("Parent");
    parent->SetActive(false);
    auto child = engine::SceneObject::Create("Child");
    child->GetTransform()->SetParent(parent->GetTransform());
    auto recorder = child->AddComponent<Recorder>(journal);
    recorder->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(journal->empty());

    parent->SetActive(true);
    EXPECT_THAT(*journal, ElementsAre("Child.OnWake"));
    recorder->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(*journal, ElementsAre("Child.OnWake", "Child.OnEnable", "Child.OnStart", "Child.OnFrame",
                                      "Child.OnLateFrame"));
}

TEST_F(ObjectLifetimeTest, ThrowingComponentDoesNotStopTheOthers) {
    auto before = engine::SceneObject::Create("Before")->AddComponent<Counter>();
    // Created between the two counters, so the throw happens with one component already updated
    // and one still to come. Three errors in three frames show that the broken component isn't
    // switched off.
    engine::SceneObject::Create("Broken")->AddComponent<Thrower>();
    auto after = engine::SceneObject::Create("After")->AddComponent<Counter>();

    Frames(3);

    EXPECT_EQ(before->frames, 3);
    EXPECT_EQ(after->frames, 3);
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(
        CapturedLog().Contains(engine::LogLevel::Error, "Exception in OnFrame of 'Broken': broken update"));
}

TEST_F(ObjectLifetimeTest, InstanceIdsAreNeverReused) {
    std::set<int> ids;
    for (int round = 0; round < 20; ++round) {
        auto object = engine::SceneObject::Create();
        ids.insert(object->InstanceId());
        ids.insert(object->GetTransform()->InstanceId());
        engine::DestroyImmediate(object);
    }
    // An object and its Transform have separate ids, so 20 rounds give 40. Destroying the object
    // within its round gives the engine the chance to hand an id out again, which would make the
    // set smaller.
    EXPECT_EQ(ids.size(), 40u);
}

TEST_F(ObjectLifetimeTest, KeptObjectSurvivesLoadSceneAndOthersAreDestroyed) {
    std::vector<std::string> loaded;
    engine::SceneManager::RegisterScene("DecorationStart", [] { engine::SceneObject::Create("Built"); });
    auto token = engine::SceneManager::SceneLoaded().Add(
        [&](const engine::Scene& scene, engine::LoadSceneMode) { loaded.push_back(scene.name); });
    auto kept = engine::SceneObject::Create("GameRoot");
    auto keptChild = engine::SceneObject::Create("KeptChild");
    keptChild->GetTransform()->SetParent(kept->GetTransform());
    // Called on the child, yet it is the root that gets kept, and with it the whole tree.
    engine::DontDestroyOnLoad(keptChild);
    auto counter = kept->AddComponent<Counter>();
    auto other = engine::SceneObject::Create("SceneOnly");

    engine::SceneManager::LoadScene("DecorationStart");
    EXPECT_TRUE(other) << "the load waits for the end of the frame";
    Frames(1);

    EXPECT_TRUE(kept);
    EXPECT_TRUE(keptChild);
    EXPECT_TRUE(kept->KeptAcrossLoads());
    EXPECT_FALSE(other);
    const auto built = engine::SceneObject::Find("Built");
    ASSERT_TRUE(built);
    // The new object was created after the kept one; moving it to the front shows that the order
    // of the roots follows sibling order.
    built->GetTransform()->SetAsFirstSibling();
    EXPECT_THAT(engine::SceneManager::GetRootSceneObjects(), ElementsAre(built, kept));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "DecorationStart");
    EXPECT_THAT(loaded, ElementsAre("DecorationStart"));
    Frames(1);
    // One update came in the frame that loaded the scene and one in the frame after, so the kept
    // component went on without a restart.
    EXPECT_EQ(counter->frames, 2);

    // With the listener removed, the loads below add nothing to the list, which keeps its single
    // entry. A name that was never registered leads to a logged error and not to an exception.
    engine::SceneManager::SceneLoaded().Remove(token);
    engine::SceneManager::LoadScene("DecorationStart");
    engine::SceneManager::LoadScene("Nowhere");
    Frames(1);
    EXPECT_THAT(loaded, ElementsAre("DecorationStart"));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "'Nowhere' couldn't be loaded"));
}

TEST_F(ObjectLifetimeTest, FindFirstActiveSkipsDisabledAndInactiveComponents) {
    auto disabled = engine::SceneObject::Create("Disabled")->AddComponent<Counter>();
    disabled->SetEnabled(false);
    auto inactiveObject = engine::SceneObject::Create("Inactive");
    inactiveObject->AddComponent<Counter>();
    inactiveObject->SetActive(false);
    auto active = engine::SceneObject::Create("Active")->AddComponent<Counter>();
    // Shows that the search also covers objects kept across loads.
    engine::DontDestroyOnLoad(active->GetSceneObject());

    // The two counters created earlier are passed over, one for being disabled itself, the other
    // because its object is inactive.
    EXPECT_EQ(engine::FindFirstActive<Counter>(), active);
    EXPECT_EQ(engine::FindFirstActive<engine::Component>()->Name(), "Disabled") << "its Transform is active";
}

TEST_F(ObjectLifetimeTest, MessagesByNameReachTheNamedObject) {
    auto root = engine::SceneObject::Create("GameRoot");
    auto listener = root->AddComponent<RateListener>();

    engine::SceneObject::Find("GameRoot")->SendMessage("Rate", "");
    // The listener answers false to this name, so the message counts as undelivered and only
    // "Rate" raises the counter.
    root->SendMessage("Unknown");

    EXPECT_EQ(listener->rated, 1);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "SendMessage Unknown has no receiver"));
}

TEST_F(ObjectLifetimeTest, ObjectsAreCreatedOnTheMainThreadOnly) {
    std::string error;
    std::thread worker([&] {
        // Caught inside the worker because an exception that leaves a thread function ends the
        // program. The text is read only after join, so the two threads don't touch it at the same
        // time.
        try {
            engine::SceneObject::Create("FromWorker");
        } catch (const std::logic_error& thrown) {
            error = thrown.what();
        }
    });
    worker.join();
    EXPECT_THAT(error, ::testing::HasSubstr("main thread"));
    // The refused call must not leave a half-made object behind.
    EXPECT_FALSE(engine::SceneObject::Find("FromWorker"));
}

}  // namespace
