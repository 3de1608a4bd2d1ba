/*
 * Launches reward icons towards the top bar or a target and checks where the copies go, when they
 * land and when the completion action runs. Fly starts a request, Play steps frames and stores a
 * Moment after each one, and the query helpers then search those moments for times and distances.
 * Sounds and finished labels are gathered in lists on the fixture, and their growing sizes serve
 * as landing and completion marks. The last test checks the random source by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UITestWindows.h"
#include "framework/AudioSubSystem.h"
#include "framework/scene/myHelp.h"
#include "game/GameTestSupport.h"
#include "platform/engine/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/lobby/UIAnimationController.h"
#include "ui/lobby/UILobbyTopController.h"

namespace {

using Flight = UIAnimationController;
// Events are seen at the end of the frame in which they happen, so expected times are compared
// with one frame of tolerance, plus 0.001 s for float rounding.
constexpr float kFrame = 0.05f;

// What one frame of a flight shows: the copies' local positions and scales, the sounds played so far,
// the completions run so far, whether the window is still there.
struct Moment {
    // Seconds summed over all Play calls of the test, not since the latest request.
    float time;
    // In the order of the window's children, with null ones left out. An index therefore means the
    // same copy only while the copies before it still exist.
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> scales;
    // A snapshot of the whole list so far, not just this frame's sounds, so its size never shrinks
    // from one frame to the next unless a test clears the source list.
    std::vector<int> sounds;
    std::vector<std::string> done;
    bool open;
};

// The effect window over the shipped top bar, icons placed under the UI root, landing sounds recorded
// by the audio stand-in.
class FlyingRewardsTest : public UIWindowsFixture {
protected:
    FlyingRewardsTest() {
        ReadyWindows();
        audio.ToGlobal();
        // The loader notes the requested sound id and returns no clip: the request itself is what
        // the tests count.
        AudioSubSystem::SetClipLoader([this](int id) {
            sounds.push_back(id);
            return std::shared_ptr<engine::AudioClip>();
        });
    }
    // The loader captured this fixture, so it has to be replaced before the fixture goes away.
    ~FlyingRewardsTest() override { AudioSubSystem::SetClipLoader({}); }

    static engine::Ref<UILobbyTopController> OpenTop() {
        return Open<UILobbyTopController>(UILobbyTopController::kWindowName, UIWindowLayer::MainTopBar);
    }
    // An icon named after its reward id at a place under the UI root.
    static engine::Ref<engine::SceneObject> Icon(const std::string& id, glm::vec3 place) {
        const auto icon = myHelp::createSceneObject(id, RootTransform());
        icon->AddComponent<engine::RectTransform>();
        icon->AddComponent<engine::Image>();
        icon->GetTransform()->SetLocalPosition(place);
        return icon;
    }
    void Fly(const std::string& label, Flight::Icons icons, engine::Ref<engine::SceneObject> target = {}) {
        Flight::CreateUIAnimation(std::move(icons), [this, label] { done.push_back(label); }, std::move(target));
    }
    static engine::Ref<Flight> Window() { return Manager().GetUIWindow<Flight>(Flight::kWindowName); }
    static std::vector<engine::Ref<engine::SceneObject>> Copies() {
        std::vector<engine::Ref<engine::SceneObject>> copies;
        const auto window = Window();
        // The window closes by itself after a flight, and then there are no copies to list.
        if (!window) return copies;
        const auto transform = window->GetTransform();
        for (int index = 0; index < transform->ChildCount(); ++index)
            copies.push_back(transform->GetChild(index)->GetSceneObject());
        return copies;
    }
    // Frames of `frame` seconds until `seconds` have passed, each recorded.
    void Play(float seconds, float frame = kFrame) {
        // Rounding keeps the step count exact: 2 / 0.05 may come out slightly under 40 and would
        // lose a frame if cut off.
        for (long step = 0; step < std::lround(seconds / frame); ++step) {
            Frames(1, frame);
            clock += frame;
            // Recorded after the frame has run, so moments[0] shows the state at one frame length,
            // not at the start.
            Moment moment{clock, {}, {}, sounds, done, static_cast<bool>(Window())};
            for (const auto& copy : Copies()) {
                if (!copy) continue;
                moment.positions.push_back(copy->GetTransform()->LocalPosition());
                moment.scales.push_back(copy->GetTransform()->LocalScale());
            }
            moments.push_back(moment);
        }
    }
    // The time of the first recorded frame for which `holds` is true; -1 when none.
    float FirstTime(const std::function<bool(const Moment&)>& holds) const {
        for (const Moment& moment : moments)
            if (holds(moment)) return moment.time;
        return -1;
    }
    float TimeOfSounds(size_t count) const {
        return FirstTime([count](const Moment& m) { return m.sounds.size() >= count; });
    }
    float TimeOfDone(size_t count) const {
        return FirstTime([count](const Moment& m) { return m.done.size() >= count; });
    }
    // The least distance of copy `index` to `point` over the recorded frames.
    float Closest(size_t index, glm::vec3 point) const {
        // A copy that was never recorded leaves this huge value, so a distance check on it fails
        // instead of passing unnoticed.
        float closest = 1e9f;
        for (const Moment& moment : moments)
            if (index < moment.positions.size()) closest = std::min(closest, glm::length(moment.positions[index] - point));
        return closest;
    }

    AudioSubSystem audio;
    std::vector<int> sounds;
    std::vector<std::string> done;
    std::vector<Moment> moments;
    float clock = 0;
};

TEST_F(FlyingRewardsTest, OneCashIconGivesTwoCopiesThatLandOneTenthApartAndTheWindowClosesHalfASecondLater) {
    const auto top = OpenTop();
    ASSERT_TRUE(top);
    Fly("cash", {Icon("1002", {100, -300, 0})});
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& copy : copies) {
        EXPECT_EQ(copy->Name(), "1002");
        EXPECT_EQ(engine::RectTransform::Of(copy)->SizeDelta(), glm::vec2(62, 62));
        EXPECT_EQ(copy->GetComponent<engine::Image>()->GetSprite(), Window()->_cashRes);
        // The trail child is accepted with or without the suffix that cloning adds to a name.
        EXPECT_TRUE(copy->GetTransform()->Find("FlyCoin_1(Clone)") || copy->GetTransform()->Find("FlyCoin_1"));
    }
    Play(2);
    EXPECT_NEAR(TimeOfSounds(1), 1.0f, kFrame + 0.001f);
    EXPECT_NEAR(TimeOfSounds(2), 1.1f, kFrame + 0.001f);
    EXPECT_EQ(sounds, (std::vector<int>{200002, 200002}));
    // The second landing at 1.1 s plus half a second. The action and the closing of the window
    // fall on the same time.
    EXPECT_NEAR(TimeOfDone(1), 1.6f, kFrame + 0.001f);
    EXPECT_NEAR(FirstTime([](const Moment& m) { return !m.open; }), 1.6f, kFrame + 0.001f);
    EXPECT_EQ(done, (std::vector<std::string>{"cash"}));
    // The second copy has not left at 0.05 s; both land on the cash counter.
    EXPECT_EQ(moments[0].positions[1], glm::vec3(100, -300, 0));
    // The counter's place is expressed relative to the UI root, the space in which the copies'
    // positions are compared.
    const glm::vec3 counter = myHelp::GetRelativePosByOtherObj(top->IconCash, UIRoot::Instance()->mRoot);
    EXPECT_LT(Closest(0, counter), 0.01f);
    EXPECT_LT(Closest(1, counter), 0.01f);
}

TEST_F(FlyingRewardsTest, EnergyCopiesStartBelowTheirPlaceAndCurveUpThroughTheirMiddlePoint) {
    OpenTop();
    const auto icon = Icon("1001", {0, -500, 0});
    const glm::vec3 world = icon->GetTransform()->Position();
    Fly("energy", {icon});
    // World coordinates are used as the local position here, so the expectation is built from
    // world and not from the icon's own local place.
    EXPECT_EQ(Copies()[0]->GetTransform()->LocalPosition(), glm::vec3(world.x, world.y, 0))
        << "a copy is put at the icon's world position";
    Play(1.3f, 0.002f);  // fine frames: the path starts fast
    for (size_t copy : {0u, 1u}) {
        // The path first dips to 20 units below the start and later passes (0, 381). Each point
        // needs to be met within 5 units by some recorded frame, which larger steps could jump
        // over.
        EXPECT_LT(Closest(copy, glm::vec3(world.x, world.y - 20, 0)), 5.0f) << copy;
        EXPECT_LT(Closest(copy, {0, 381, 0}), 5.0f) << copy;
    }
    EXPECT_EQ(sounds, (std::vector<int>{200001, 200001}));
}

TEST_F(FlyingRewardsTest, CashAndAnItemGiveThreeCopiesAndOneActionAfterTheThirdLanding) {
    OpenTop();
    Fly("both", {Icon("1002", {0, 0, 0}), Icon("55", {0, 0, 0})});
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 3u);
    // Cash gives the first two copies, so index 2 is the item, which has its own, larger size.
    EXPECT_EQ(engine::RectTransform::Of(copies[2])->SizeDelta(), glm::vec2(220, 220));
    Play(2);
    EXPECT_EQ(sounds, (std::vector<int>{200002, 200002, 200004}));
    EXPECT_NEAR(TimeOfSounds(3), 1.2f, kFrame + 0.001f);
    // Landings come at 1.0, 1.1 and 1.2 s, and the single action follows the last by 0.5 s.
    EXPECT_NEAR(TimeOfDone(1), 1.7f, kFrame + 0.001f);
    EXPECT_EQ(done, (std::vector<std::string>{"both"}));
    // The item shrinks to half from the start, the currencies keep their size.
    const Moment& landed = moments[static_cast<size_t>(std::lround(1.0f / kFrame)) - 1];
    EXPECT_EQ(landed.scales[2], glm::vec3(0.5f, 0.5f, 1));
    EXPECT_EQ(landed.scales[0], glm::vec3(1));
    EXPECT_GT(moments[0].scales[2].x, 0.5f);
    EXPECT_LT(moments[0].scales[2].x, 1.0f);
}

TEST_F(FlyingRewardsTest, OverlappingRequestsEachRunTheirActionOnceAfterTheirOwnCopies) {
    OpenTop();
    Fly("first", {Icon("1002", {0, 0, 0})});
    Play(0.3f);
    // Launched at 0.3 s, its copies land at 1.3 and 1.4 s and its action is due at 1.9 s. The
    // first request keeps its own 1.6 s.
    Fly("second", {Icon("1003", {0, 0, 0})});
    Play(2);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_NEAR(TimeOfDone(1), 1.6f, kFrame + 0.001f);
    EXPECT_NEAR(TimeOfDone(2), 1.9f, kFrame + 0.001f);
    EXPECT_NEAR(FirstTime([](const Moment& m) { return !m.open; }), 1.9f, kFrame + 0.001f)
        << "the window stays for the later request";
    EXPECT_EQ(sounds, (std::vector<int>{200002, 200002, 200003, 200003}));
}

TEST_F(FlyingRewardsTest, EdgeRequestsStillRunTheirAction) {
    struct Case {
        std::string label;
        Flight::Icons icons;
    };
    // The second case holds one null reference, so the list is not empty but yields nothing to
    // copy.
    const std::vector<Case> cases{{"no icons", {}}, {"only missing icons", {engine::Ref<engine::SceneObject>()}}};
    for (const Case& c : cases) {
        done.clear();
        Fly(c.label, c.icons);
        // Checked before any frame runs: with nothing to fly, the action is called inside the
        // request itself.
        EXPECT_EQ(done, (std::vector<std::string>{c.label})) << "at once";
        Frames(1, kFrame);
        EXPECT_FALSE(Window()) << c.label;
    }
}

TEST_F(FlyingRewardsTest, WithoutTheTopBarCurrenciesLandAtTheOriginAndATargetedItemLandsOnItsTarget) {
    Fly("no bar", {Icon("1003", {300, 300, 0})});
    Play(2);
    EXPECT_LT(Closest(0, glm::vec3(0)), 0.01f);

    // Drops the first flight's frames so that Closest looks at the new copy alone. The sound list
    // is not cleared, which is why only its last entry is checked below.
    moments.clear();
    const auto target = Icon("target", {-120, 640, 0});
    // A fixed seed makes any random draws during the flight the same on every run.
    engine::Random::InitState(7);
    Fly("target", {Icon("77", {0, 0, 0})}, target);
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_FALSE(Copies()[0]->GetTransform()->Find("FlyCoin_1(Clone)")) << "no trail towards a target";
    Play(1.2f);
    EXPECT_LT(Closest(0, {-120, 640, 0}), 0.01f);
    EXPECT_EQ(sounds.back(), 200004);
}

// The range holds 132 values, so 2000 draws would miss the lowest one with a chance of about one
// in four million. Seeding again must repeat the first five draws, and a range whose bounds are
// equal gives that bound.
TEST(EngineRandomTest, RangesExcludeTheirUpperBoundAndASeedRepeatsTheDraws) {
    engine::Random::InitState(3);
    std::vector<int> first;
    bool sawLowest = false;
    for (int draw = 0; draw < 2000; ++draw) {
        const int value = engine::Random::Range(-66, 66);
        ASSERT_GE(value, -66);
        ASSERT_LT(value, 66);
        sawLowest = sawLowest || value == -66;
        if (draw < 5) first.push_back(value);
    }
    EXPECT_TRUE(sawLowest);
    engine::Random::InitState(3);
    for (int value : first) EXPECT_EQ(engine::Random::Range(-66, 66), value);
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

}  // namespace
