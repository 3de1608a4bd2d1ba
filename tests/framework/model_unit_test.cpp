/*
 * Drives Unit from load to disposal against a fake loader that holds each request until the test
 * answers it, so success, failure and late reports come at chosen moments. The fixture publishes
 * the routine and picking managers and installs the fake before a test body starts. Load sends a
 * request, Answer or answerAtOnce reports a model or null, and Frames lets retries and deferred
 * destruction go ahead. What onLoad receives collects in a shared list, and a flag on the request
 * shows whether its handle was released.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/GameplayInfoManager.h"
#include "framework/RoutineManager.h"
#include "framework/model/ModelLoaderHook.h"
#include "framework/model/Unit.h"
#include "platform/assets/Template.h"
#include "platform/assets/TemplateBuilder.h"
#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

namespace {

// The chair parts are put on this layer and the picking test builds its mask from it, 1 << 8 =
// 256, so a ray finds the parts only while both use the same constant.
constexpr int kModelLayer = 8;

// A chair: two parts with a renderer and a box collider each, and a bone "Socket" under both.
std::shared_ptr<engine::Template> ChairTemplate() {
    // Both parts get a child with the same name, so a lookup of "Socket" has two candidates and
    // reveals the search order. Seat at z = 0 and Back at z = 1, each 0.5 deep, leave a gap
    // between their colliders, and a ray along +z meets Seat first.
    auto part = [](const char* name, float z) {
        return engine::TemplateBuilder(name)
            .Layer(kModelLayer)
            .Transform({{"position", {0, 0, z}}})
            .Component("Renderer")
            .Component("BoxCollider", {{"size", {1, 1, 0.5}}})
            .Child(engine::TemplateBuilder("Socket"));
    };
    return engine::TemplateBuilder("chair").Child(part("Seat", 0)).Child(part("Back", 1)).Build();
}

// The resource service as the model loader sees it: every request waits until the test answers it.
struct FakeModelService {
    // Keeps the callbacks next to the arguments, so a test can fire progress or report long after
    // the loader call has returned, even once the handle is disposed.
    struct Request {
        std::string path;
        std::string md5;
        bool needDownFromPoint = false;
        ModelLoaderHook::Report report;
        ModelLoaderHook::ProgressFunction onProgressChange;
        bool disposed = false;
    };

    // Requests in arrival order; shared with the handles so a late Dispose stays visible.
    std::vector<std::shared_ptr<Request>> requests;
    // Reports these at once, inside the request, when set.
    std::function<engine::Ref<engine::SceneObject>()> answerAtOnce;

    void Install() {
        ModelLoaderHook::Install([this](const std::string& path, ModelLoaderHook::Report report,
                                        ModelLoaderHook::ProgressFunction progress, bool needDownFromPoint,
                                        const std::string& md5) {
            // Stored before the report below can run, because a report may call back into the test
            // or destroy the caller, and the test still needs to find the request afterwards.
            auto request = std::make_shared<Request>(Request{path, md5, needDownFromPoint, report, progress});
            requests.push_back(request);
            // Reporting at this point gives the caller its result while it does not hold the
            // handle yet, the order that a test about a unit destroyed in its own callback depends
            // on.
            if (answerAtOnce) request->report(answerAtOnce());
            // The lambda shares ownership of the request, so the flag can be set no matter how
            // long the handle lives.
            return std::make_unique<ModelResHandle>([request] { request->disposed = true; });
        });
    }

    // at() throws for an index without a request, so answering an attempt that was never sent ends
    // the test instead of reading past the vector.
    void Answer(size_t index, engine::Ref<engine::SceneObject> model) { requests.at(index)->report(model); }
};

class UnitTest : public EngineFixture {
protected:
    // Unit is passed none of these services, so they must be reachable globally, and the hook must
    // be in place, before a test calls Load.
    UnitTest() {
        routines.Init();
        routines.ToGlobal();
        infos.ToGlobal();
        service.Install();
    }
    // The installed hook points at the service member, so it is replaced by an empty one before
    // the members go; otherwise it would dangle into the next test.
    ~UnitTest() override {
        ModelLoaderHook::Install({});
        routines.Release();
    }

    // Starts a load that records every onLoad call.
    void Load(Unit& unit, const std::string& path = "models/chair") {
        unit.Load(
            path, true, "0123456789abcdef0123456789abcdef",
            [calls = loadCalls](engine::Ref<engine::SceneObject> model) { calls->push_back(model); },
            [](int, int) {});
    }

    engine::Ref<engine::SceneObject> NewChair() { return chair->Instantiate(); }

    RoutineManager routines;
    GameplayInfoManager infos;
    FakeModelService service;
    std::shared_ptr<engine::Template> chair = ChairTemplate();
    // The callbacks copy this shared_ptr, so one that outlives the fixture still writes to a live
    // list. Null reports are recorded too, which lets a test count calls and not just models.
    std::shared_ptr<std::vector<engine::Ref<engine::SceneObject>>> loadCalls =
        std::make_shared<std::vector<engine::Ref<engine::SceneObject>>>();
};

// The third id follows the second although the first unit was disposed by then, so ids come from a
// running counter and not from a pool of free ones. The test compares differences because other
// tests create units as well.
TEST_F(UnitTest, IdsCountUpAndAreNeverReused) {
    Unit first;
    Unit second;
    EXPECT_EQ(second.GetID(), first.GetID() + 1);
    first.Dispose();
    Unit third;
    EXPECT_EQ(third.GetID(), second.GetID() + 1);
    EXPECT_EQ(first.Status(), Unit::LoadStatus::NotLoad);
}

TEST_F(UnitTest, LoadAttachesTheCopyWithBonesCollidersAndPicking) {
    Unit unit;
    std::vector<std::pair<int, int>> progress;
    unit.Load(
        "models/chair", true, "0123456789abcdef0123456789abcdef",
        [calls = loadCalls](engine::Ref<engine::SceneObject> model) { calls->push_back(model); },
        [&progress](int done, int total) { progress.emplace_back(done, total); });

    ASSERT_EQ(service.requests.size(), 1u) << "the first attempt goes out at once";
    const FakeModelService::Request& request = *service.requests[0];
    EXPECT_EQ(request.path, "models/chair");
    EXPECT_EQ(request.md5, "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(request.needDownFromPoint);
    // Calls the function the loader was handed, to show that the unit passes both numbers on
    // unchanged.
    request.onProgressChange(3, 10);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{3, 10}}));
    EXPECT_EQ(unit.Status(), Unit::LoadStatus::Loading);
    EXPECT_EQ(unit.Node()->Name(), "unit(" + std::to_string(unit.GetID()) + "):models/chair");

    engine::Ref<engine::SceneObject> copy = NewChair();
    // Moved away from the origin on purpose: the zero local position checked further down then
    // proves that attaching resets it.
    copy->GetTransform()->SetLocalPosition({5, 5, 5});
    service.Answer(0, copy);
    // Gives a retry the chance to appear; the request count below has to stay at 1 after a
    // success.
    Frames(3);

    ASSERT_EQ(loadCalls->size(), 1u);
    EXPECT_EQ(loadCalls->front(), copy);
    EXPECT_TRUE(unit.IsLoaded());
    EXPECT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(copy->GetTransform()->Parent(), unit.Node()->Transform());
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), glm::vec3(0, 0, 0));

    ASSERT_TRUE(unit.Skeleton);
    // Seat was added before Back, so its Socket comes first in a depth-first walk, and the second
    // Socket must not replace it.
    EXPECT_EQ(unit.Skeleton->GetBone("Socket"), copy->GetTransform()->Find("Seat/Socket"))
        << "pre-order first";
    EXPECT_EQ(unit.Skeleton->GetBone("Back"), copy->GetTransform()->Find("Back"));
    EXPECT_FALSE(unit.Skeleton->GetBone("socket")) << "names are case-sensitive";
    ASSERT_EQ(unit.BoxColliders.size(), 2u);
    EXPECT_EQ(unit.BoxColliders[1]->GetSceneObject()->Name(), "Back");
    ASSERT_TRUE(unit.RendererWrapper);
    EXPECT_EQ(unit.RendererWrapper->GetRenderer(),
              copy->GetTransform()->Find("Seat")->GetSceneObject()->GetComponent<engine::Renderer>());

    // Depth 3 covers the part that was hit, the chair's root and the unit's own node, so an id
    // registered on either of the upper two is found.
    const auto picked = infos.QueryByRaycast(engine::Ray{{0, 0, -10}, {0, 0, 1}}, 1 << kModelLayer, 100, 3);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->id, unit.GetID());
    EXPECT_TRUE(CapturedLog().Contains(
        engine::LogLevel::Info,
        "------------unit(" + std::to_string(unit.GetID()) + ") loaded, path = models/chair"));
}

// Each case: what the attempts report (null = failure), and the outcome.
struct RetryCase {
    const char* name;
    std::vector<bool> answers;  // true: a model, false: nothing
    // Decides both the final status and whether the single onLoad call carries a model or null.
    bool loaded;
};

class UnitRetryTest : public UnitTest, public ::testing::WithParamInterface<RetryCase> {};

// Plays one case attempt by attempt. With {false, false, true} the two null answers each lead to
// one more request, and the third answer ends the load with a model: three requests, one onLoad
// call.
TEST_P(UnitRetryTest, FailedAttemptsAreRetriedUpToThreeTimesAndReportOnce) {
    const RetryCase& c = GetParam();
    Unit unit;
    Load(unit);
    for (size_t attempt = 0; attempt < c.answers.size(); ++attempt) {
        ASSERT_EQ(service.requests.size(), attempt + 1);
        if (attempt > 0) {
            EXPECT_TRUE(service.requests[attempt - 1]->disposed) << "old handle released first";
        }
        service.Answer(attempt, c.answers[attempt] ? NewChair() : engine::Ref<engine::SceneObject>());
        EXPECT_TRUE(loadCalls->empty() || attempt + 1 == c.answers.size())
            << "no call before the last report";
        // A retry is not sent inside the report but from a later frame, so frames must pass before
        // the next round can expect its request.
        Frames(2);
    }
    // Extra frames would bring out an attempt beyond the expected number.
    Frames(5);
    EXPECT_EQ(service.requests.size(), c.answers.size()) << "no attempt after success or the third";
    ASSERT_EQ(loadCalls->size(), 1u);
    EXPECT_EQ(static_cast<bool>(loadCalls->front()), c.loaded);
    EXPECT_EQ(unit.Status(), c.loaded ? Unit::LoadStatus::Loaded : Unit::LoadStatus::NotLoad);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Attempts, UnitRetryTest,
                         ::testing::Values(RetryCase{"FirstSucceeds", {true}, true},
                                           RetryCase{"ThirdSucceeds", {false, false, true}, true},
                                           RetryCase{"AllFail", {false, false, false}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With an empty hook an attempt counts as failed, so the attempts run out over the following
// frames and end in a single null.
TEST_F(UnitTest, WithoutALoaderEachAttemptReportsNothingAndOnLoadGetsNullOnce) {
    ModelLoaderHook::Install({});
    Unit unit;
    Load(unit, "");
    EXPECT_TRUE(loadCalls->empty()) << "no callback inside Load";
    Frames(5);
    ASSERT_EQ(loadCalls->size(), 1u);
    EXPECT_FALSE(loadCalls->front());
    EXPECT_EQ(unit.Status(), Unit::LoadStatus::NotLoad);
}

TEST_F(UnitTest, DisposeBeforeTheReportReleasesTheRequestAndDestroysTheLateCopy) {
    Unit unit;
    Load(unit);
    // Fetched before Dispose because Node() is null afterwards. The reference turns false once the
    // object is destroyed, which the test uses as proof.
    engine::Ref<engine::SceneObject> holder = unit.Node()->GetSceneObject();
    unit.Dispose();
    EXPECT_TRUE(unit.IsDispose());
    EXPECT_TRUE(service.requests[0]->disposed);

    engine::Ref<engine::SceneObject> late = NewChair();
    // Disposing a request does not stop its report here. The unit no longer takes the copy, so it
    // has to destroy it, or the copy would stay in the scene without an owner.
    service.Answer(0, late);
    Frames(3);
    EXPECT_FALSE(late) << "a copy that arrives after Dispose is destroyed";
    EXPECT_FALSE(holder);
    EXPECT_TRUE(loadCalls->empty());
    EXPECT_EQ(service.requests.size(), 1u);
}

TEST_F(UnitTest, DisposeBetweenAttemptsStartsNoFurtherRequest) {
    Unit unit;
    Load(unit);
    service.Answer(0, {});
    // At this moment the first attempt has failed and the second has not gone out yet, so Dispose
    // has to cancel the pending retry.
    unit.Dispose();
    Frames(5);
    EXPECT_EQ(service.requests.size(), 1u) << "no request whose handle nothing would dispose";
    EXPECT_TRUE(loadCalls->empty());
}

TEST_F(UnitTest, AHandleReturnedAfterItsReportDisposedTheUnitIsReleased) {
    auto unit = std::make_unique<Unit>();
    service.answerAtOnce = [this] { return NewChair(); };
    // The whole chain runs inside Load: the hook reports, onLoad destroys the unit, and then the
    // hook returns its handle to a call whose unit is gone. The handle must still be released,
    // without touching members of the destroyed unit.
    unit->Load("models/chair", false, "", [&unit](engine::Ref<engine::SceneObject>) { unit.reset(); }, {});
    EXPECT_FALSE(unit);
    ASSERT_EQ(service.requests.size(), 1u);
    EXPECT_TRUE(service.requests[0]->disposed);
    // Lets any routine left over from the destroyed unit run on, so that a late use of it would
    // show up within this test.
    Frames(2);
}

TEST_F(UnitTest, ALaterLoadReplacesTheEarlierOne) {
    Unit unit;
    Load(unit, "models/old");
    Load(unit, "models/new");
    ASSERT_EQ(service.requests.size(), 2u);
    EXPECT_TRUE(service.requests[0]->disposed);

    engine::Ref<engine::SceneObject> stale = NewChair();
    // The replaced request is answered first, to show that a result is matched to its request and
    // not to the order of arrival: the stale copy is destroyed and onLoad is not called for it.
    service.Answer(0, stale);
    engine::Ref<engine::SceneObject> fresh = NewChair();
    service.Answer(1, fresh);
    Frames(3);
    EXPECT_FALSE(stale);
    ASSERT_EQ(loadCalls->size(), 1u);
    EXPECT_EQ(loadCalls->front(), fresh);
    EXPECT_EQ(unit.Path(), "models/new");
}

TEST_F(UnitTest, DisposeOfALoadedUnitDestroysCopyAndHolder) {
    Unit unit;
    Load(unit);
    engine::Ref<engine::SceneObject> copy = NewChair();
    service.Answer(0, copy);
    engine::Ref<engine::SceneObject> holder = unit.Node()->GetSceneObject();

    unit.Dispose();
    // The copy is still a live reference here because destruction waits for the frame; without the
    // hiding it would stay visible until then.
    EXPECT_FALSE(copy->ActiveSelf()) << "hidden at once";
    Frames(1);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(holder);
    EXPECT_TRUE(service.requests[0]->disposed);
    EXPECT_EQ(unit.Status(), Unit::LoadStatus::NotLoad);
    EXPECT_EQ(unit.Node(), nullptr);
    // Dispose has to accept a unit that is already disposed.
    unit.Dispose();
}

// A missing renderer is logged as an error but does not fail the load: the wrapper exists without
// a renderer, and bones are still collected.
TEST_F(UnitTest, AModelWithoutRenderersLoadsWithAnEmptyRendererWrapper) {
    Unit unit;
    Load(unit);
    service.Answer(
        0, engine::TemplateBuilder("bare").Child(engine::TemplateBuilder("Bone")).Build()->Instantiate());
    // No frame has passed since the answer, so the model is attached inside the report itself.
    EXPECT_TRUE(unit.IsLoaded());
    ASSERT_TRUE(unit.RendererWrapper);
    EXPECT_FALSE(unit.RendererWrapper->GetRenderer());
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "RendererWrapper: renderer is null"));
    EXPECT_TRUE(unit.BoxColliders.empty());
    EXPECT_TRUE(unit.Skeleton->GetBone("Bone"));
}

// A refused load still calls back, and does so before Load returns since no frame runs here, so a
// caller waiting for onLoad gets an end.
TEST_F(UnitTest, LoadOfADisposedUnitCallsBackWithNull) {
    Unit unit;
    unit.Dispose();
    Load(unit);
    EXPECT_TRUE(service.requests.empty());
    ASSERT_EQ(loadCalls->size(), 1u);
    EXPECT_FALSE(loadCalls->front());
}

TEST_F(UnitTest, WithoutRoutinesALoadFailsAtOnce) {
    // Takes away the service that drives the attempts. The fixture's destructor calls Release
    // again, so Release has to accept a second call.
    routines.Release();
    Unit unit;
    Load(unit);
    EXPECT_TRUE(service.requests.empty());
    ASSERT_EQ(loadCalls->size(), 1u);
    EXPECT_FALSE(loadCalls->front());
    EXPECT_EQ(unit.Status(), Unit::LoadStatus::NotLoad);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "no routine service"));
}

}  // namespace
