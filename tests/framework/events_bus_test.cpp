/*
 * Checks the event bus from subscription to delivery. Handlers or callbacks subscribe per event
 * type; Trigger on the bus hands out an event tied to the subscribers of that moment, Data fills
 * it, and the event's own Trigger delivers it at once, while TriggerInMainThread queues it for the
 * next frame. Many tests let Recorder objects write to one Journal, so a single comparison shows
 * who got which event and in what order. Most use a private SubjectAggregation; the one on the
 * shared EventManager has to unsubscribe before it ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/events/EventManager.h"
#include "framework/events/SceneObjectSubjectExtensions.h"
#include "framework/events/sdkevents/CheckUpdateEvent.h"
#include "framework/events/sdkevents/DeepLinkEvent.h"
#include "framework/events/sdkevents/DownloadFileEvent.h"
#include "framework/events/sdkevents/LoginEvent.h"
#include "framework/events/sdkevents/ProfileConflictEvent.h"
#include "platform/engine/Engine.h"

using namespace MirelSDK;
using namespace MirelSDK::SDKEvents;
using Journal = std::vector<std::string>;

namespace {

// Writes "<label>:<event name>" for every DownloadFileEvent it gets; `reaction` runs after that.
class Recorder : public IEventHandler<DownloadFileEvent> {
public:
    Recorder(std::string label, Journal& journal) : label_(std::move(label)), journal_(journal) {}

    void OnNotify(const DownloadFileEvent& message) override {
        journal_.push_back(label_ + ":" + message.name);
        if (reaction) {
            // The reaction is taken out and cleared before it runs. It may publish again and reach
            // this same recorder, which must not start it a second time, and the local copy keeps
            // the closure alive during the call. The explicit nullptr is needed because a
            // moved-from std::function has an unspecified state.
            auto once = std::move(reaction);
            reaction = nullptr;
            once();
        }
    }

    std::function<void()> reaction;

private:
    std::string label_;
    // Held by reference, so the journal must outlive the recorder; the tests declare it first.
    Journal& journal_;
};

// Only the name matters to a Recorder; the other arguments are filler.
void Publish(SubjectAggregation& bus, const std::string& name) {
    bus.Trigger<DownloadFileEvent>()->Data(name, "stage", 0, "").Trigger();
}

TEST(EventBusTest, DeliveryWalksTheSubscribersAsTheyWereWhenTheEventWasObtained) {
    SubjectAggregation bus;
    Journal journal;
    Recorder first("A", journal), second("B", journal), late("C", journal);
    bus.Subscribe<DownloadFileEvent>(&first);
    bus.Subscribe<DownloadFileEvent>(&second);
    // Runs in the middle of delivering "outer", after A has recorded it, and changes the
    // subscribers before publishing a nested event.
    first.reaction = [&] {
        bus.Unsubscribe<DownloadFileEvent>(&first);
        bus.Subscribe<DownloadFileEvent>(&late);
        Publish(bus, "inner");
    };

    // "outer" was obtained while A and B were listed. A gets it, then leaves, adds C and publishes
    // "inner", which goes to B and C at once. Delivery of "outer" then continues with B but not C,
    // since C was not listed when it was obtained. "next" sees the new list, B and C.
    Publish(bus, "outer");
    Publish(bus, "next");

    EXPECT_EQ(journal, (Journal{"A:outer", "B:inner", "C:inner", "B:outer", "B:next", "C:next"}));
}

TEST(EventBusTest, HandlerIsListedOncePerTypeWhileCallbacksAreWrappedAnew) {
    SubjectAggregation bus;
    Journal journal;
    Recorder handler("H", journal);
    EXPECT_TRUE(bus.Subscribe<DownloadFileEvent>(&handler));
    // Subscribing the same handler again succeeds but adds no second entry: "1" arrives once, and
    // one Unsubscribe is enough to keep "2" away.
    EXPECT_TRUE(bus.Subscribe<DownloadFileEvent>(&handler));
    Publish(bus, "1");
    EXPECT_TRUE(bus.Unsubscribe<DownloadFileEvent>(&handler));
    Publish(bus, "2");
    EXPECT_EQ(journal, (Journal{"H:1"}));

    int calls = 0;
    // Kept in a variable so that the very same callback can be subscribed twice. Each call wraps
    // it in a new functor, so the first event raises the count by 2 and, after one functor is
    // removed, the next raises it by 1.
    const std::function<void(const LoginEvent&)> callback = [&](const LoginEvent&) { ++calls; };
    auto firstFunctor = bus.Subscribe<LoginEvent>(callback);
    auto secondFunctor = bus.Subscribe<LoginEvent>(callback);
    bus.Trigger<LoginEvent>()->Trigger();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(bus.Unsubscribe<LoginEvent>(firstFunctor));
    bus.Trigger<LoginEvent>()->Trigger();
    EXPECT_EQ(calls, 3);

    // True does not mean that something was removed: it is also the answer for a functor no longer
    // listed and for a type without subscribers.
    EXPECT_TRUE(bus.Unsubscribe<LoginEvent>(firstFunctor));  // not listed any more
    SubjectAggregation untouched;
    EXPECT_TRUE(untouched.Unsubscribe<LoginEvent>(secondFunctor));  // nobody ever subscribed there
}

TEST(EventBusTest, EventObtainedBeforeSubscriptionReachesNobody) {
    SubjectAggregation bus;
    Journal journal;
    Recorder handler("H", journal);
    // Obtained while nobody is listed. Filling and triggering it after the subscription does not
    // add the new handler to its receivers.
    std::shared_ptr<DownloadFileEvent> early = bus.Trigger<DownloadFileEvent>();
    bus.Subscribe<DownloadFileEvent>(&handler);
    early->Data("early", "", 0, "").Trigger();
    Publish(bus, "later");
    EXPECT_EQ(journal, (Journal{"H:later"}));
}

TEST(EventBusTest, ThrowingHandlerIsLoggedAndTheOthersStillGetTheEvent) {
    engine::Log::Capture log;
    SubjectAggregation bus;
    Journal journal;
    // Subscribed first, so that it throws before the second handler has had its turn.
    bus.Subscribe<DownloadFileEvent>(
        [](const DownloadFileEvent&) { throw std::runtime_error("handler broke"); });
    Recorder after("After", journal);
    bus.Subscribe<DownloadFileEvent>(&after);

    EXPECT_NO_THROW(Publish(bus, "x"));
    EXPECT_EQ(journal, (Journal{"After:x"}));
    // The error log has to name the event type as well as carry the exception's text.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MirelSDK.SDKEvents.DownloadFileEvent"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "handler broke"));
}

TEST(EventBusTest, SharedBusCarriesEachEventsData) {
    EventManager& bus = EventManager::Instance();
    EXPECT_EQ(&bus, &EventManager::Instance());

    std::vector<std::string> seen;
    auto download = bus.Subscribe<DownloadFileEvent>([&](const DownloadFileEvent& e) {
        seen.push_back(e.name + "|" + e.stage + "|" + std::to_string(e.bytesDownloaded) + "|" + e.data);
    });
    auto check = bus.Subscribe<CheckUpdateEvent>([&](const CheckUpdateEvent& e) {
        // The enums are written as numbers. The expected "2|2|timeout" therefore also fixes both
        // the failure type and Force at 2.
        seen.push_back(std::to_string(static_cast<int>(e.checkUpdateEventType)) + "|" +
                       std::to_string(static_cast<int>(e.updateResult)) + "|" + e.errno_);
    });
    auto conflict = bus.Subscribe<ProfileConflictEvent>([&](const ProfileConflictEvent& e) {
        seen.push_back(e.ServerProfile->json() + "|" + std::to_string(e.ServerProfile->version()));
    });

    bus.Trigger<DownloadFileEvent>()->Data("a.ab", "progress", 512, "detail").Trigger();
    bus.Trigger<CheckUpdateEvent>()
        ->Data(CheckUpdateEvent::CheckUpdateEventType::CHECK_UPDATE_EVENT_TYPE_FAILURE,
               AppUpdateResult::Force, "timeout")
        .Trigger();
    auto profile = std::make_shared<Profile>();
    profile->set_json("{}");
    profile->set_version(7);
    bus.Trigger<ProfileConflictEvent>()->Data(profile).Trigger();

    // The bus outlives this test while the callbacks refer to the local vector, so leaving them
    // subscribed would let a later event write to a destroyed object.
    bus.Unsubscribe<DownloadFileEvent>(download);
    bus.Unsubscribe<CheckUpdateEvent>(check);
    bus.Unsubscribe<ProfileConflictEvent>(conflict);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.ab|progress|512|detail", "2|2|timeout", "{}|7"}));
}

TEST(EventBusTest, DeepLinkTakesItsThreeKeysExactlyAndKeepsTheCollection) {
    NameValueCollection parameters;
    parameters.Add("route", "a");
    parameters.Add("extra", "b");
    // Differs from the "title" key only in its capital letter. Keys are matched by exact case, so
    // title stays unset.
    parameters.Add("Title", "not the title key");
    DeepLinkEvent link;
    link.Data(&parameters);
    EXPECT_EQ(link.route, "a");
    EXPECT_FALSE(link.title.has_value());
    EXPECT_FALSE(link.content.has_value());
    ASSERT_TRUE(link.rawData.has_value());
    // The kept collection holds all the pairs in the order they were added, including those that
    // match no field.
    EXPECT_EQ(link.rawData->AllKeys(), (std::vector<std::string>{"route", "extra", "Title"}));
    EXPECT_EQ(link.rawData->Get("extra"), "b");

    // A null collection is accepted and leaves the earlier values in place.
    link.Data(nullptr);
    EXPECT_EQ(link.route, "a");
}

TEST(EventSpawnerTest, EventsQueuedOnAnotherThreadArriveInOrderOnTheMainThreadNextFrame) {
    engine::Engine engine;
    Manager<EventSpawner>::Instance();  // its host object is made on the main thread
    SubjectAggregation bus;
    std::vector<std::pair<std::string, std::thread::id>> delivered;
    bus.Subscribe<DownloadFileEvent>([&](const DownloadFileEvent& e) {
        delivered.emplace_back(e.name, std::this_thread::get_id());
        // Queues another event while the queue is being emptied. It is expected after the single
        // Step below, so the same drain picks it up.
        if (e.name == "first") {
            bus.Trigger<DownloadFileEvent>()
                ->Data("queued during the drain", "", 0, "")
                .TriggerInMainThread();
        }
    });
    auto first = bus.Trigger<DownloadFileEvent>();
    auto second = bus.Trigger<DownloadFileEvent>();
    // Both events are filled before the worker starts, so the worker has nothing to do but queue
    // them.
    first->Data("first", "", 0, "");
    second->Data("second", "", 0, "");

    std::thread worker([&] {
        first->TriggerInMainThread();
        second->TriggerInMainThread();
    });
    // After the join both events are queued in order, and the list can be read without racing the
    // worker. It must still be empty, as nothing is delivered until the engine steps.
    worker.join();
    EXPECT_TRUE(delivered.empty());

    engine.Step(1 / 30.0f);
    const auto main = std::this_thread::get_id();
    EXPECT_EQ(delivered, (std::vector<std::pair<std::string, std::thread::id>>{
                             {"first", main}, {"second", main}, {"queued during the drain", main}}));
}

TEST(SceneSubjectTest, SceneObjectFormsReachTheObjectsBusOrFailQuietly) {
    engine::Engine engine;
    Journal journal;
    Recorder handler("H", journal);
    const auto host = engine::SceneObject::Create("host");
    const auto bare = engine::SceneObject::Create("bare");
    // Only this object gets a SceneSubject; the other has none, and {} further down is an empty
    // reference.
    host->AddComponent<SceneSubject>();

    EXPECT_TRUE(SceneObjectSubjectExtensions::Subscribe<DownloadFileEvent>(host, &handler));
    EXPECT_FALSE(SceneObjectSubjectExtensions::Subscribe<DownloadFileEvent>(bare, &handler));
    EXPECT_FALSE(SceneObjectSubjectExtensions::Subscribe<DownloadFileEvent>({}, &handler));
    SceneObjectSubjectExtensions::Notification<DownloadFileEvent>(host)->Data("on host", "", 0, "").Trigger();
    // An object without a bus still yields an event that can be filled and triggered; it just
    // reaches nobody.
    SceneObjectSubjectExtensions::Notification<DownloadFileEvent>(bare)->Data("on bare", "", 0, "").Trigger();
    EXPECT_TRUE(SceneObjectSubjectExtensions::Unsubscribe<DownloadFileEvent>(host, &handler));
    SceneObjectSubjectExtensions::Notification<DownloadFileEvent>(host)->Data("after", "", 0, "").Trigger();

    EXPECT_EQ(journal, (Journal{"H:on host"}));
}

// A component that records each DownloadFileEvent it gets.
class RecordingComponent : public engine::Component, public IEventHandler<DownloadFileEvent> {
public:
    void OnNotify(const DownloadFileEvent& message) override { journal->push_back("component:" + message.name); }
    // Must be set before the first event arrives, since OnNotify uses it unchecked.
    Journal* journal = nullptr;
};

TEST(EventBusTest, AComponentHandlerDestroyedDuringADeliveryIsSkipped) {
    engine::Engine engine;
    SubjectAggregation bus;
    Journal journal;
    Recorder first("first", journal);
    const auto component = engine::SceneObject::Create("listener")->AddComponent<RecordingComponent>();
    component->journal = &journal;
    bus.Subscribe<DownloadFileEvent>(&first);
    // The bus receives a plain pointer, which cannot tell by itself that the component has died.
    bus.Subscribe<DownloadFileEvent>(component.Get());
    Publish(bus, "a");
    // The recorder is listed first, so this destroys the component during "b", when the component
    // is already among its receivers but has not been called. It must be skipped for "b" and stay
    // out of "c".
    first.reaction = [component] { engine::DestroyImmediate(component->GetSceneObject()); };
    Publish(bus, "b");
    Publish(bus, "c");
    EXPECT_EQ(journal, (Journal{"first:a", "component:a", "first:b", "first:c"}));
}

}  // namespace
