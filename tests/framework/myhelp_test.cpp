/*
 * Runs the scene, angle, pointer, file and JSON helpers of myHelp on live engine objects and on
 * files below the test's data folder, and checks one rotation helper from Utils. Child builds
 * small hierarchies and Write creates input files together with their folders. The cases pin down
 * conventions such as the direction in which angles grow, and how null objects, missing folders
 * and mistyped JSON end. Immediate effects are checked at once, while flights and deferred
 * destruction need Frames first.
 */
#include "framework/scene/myHelp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>

#include "framework/utils/Utils.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EulerAngles.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRuntime.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {

// Target for the JSON helper. The table ties a key to a member, so a member added here is not
// filled until it is listed there too.
struct Saving {
    int level = 0;
    std::string note;
    static const engine::json::MemberTable<Saving>& Members() {
        static const engine::json::MemberTable<Saving> table{{"level", &Saving::level},
                                                             {"note", &Saving::note}};
        return table;
    }
};

class MyHelpTest : public EngineFixture {
protected:
    // Parents first and sets the local position afterwards, so the outcome does not depend on
    // where the parent stands in the world.
    static engine::Ref<engine::SceneObject> Child(const engine::Ref<engine::SceneObject>& parent,
                                                  const char* name, glm::vec3 local = {0, 0, 0}) {
        auto child = engine::SceneObject::Create(name);
        child->GetTransform()->SetParent(parent->GetTransform(), false);
        child->GetTransform()->SetLocalPosition(local);
        return child;
    }

    // Binary mode keeps "\r\n" as given on any platform, which the line break check needs. The
    // stream is a temporary that closes at the end of its statement, so the file is complete when
    // the path is returned.
    static std::string Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
};

TEST_F(MyHelpTest, ClearingAndCloningChildren) {
    auto list = engine::SceneObject::Create("List");
    for (const char* name : {"a", "b", "c"}) Child(list, name);
    myHelp::ClearChildsImmediate(list);
    // No frame has run since the call, so the children must be gone at once, unlike with
    // DelAllChild below, where a frame is allowed first.
    EXPECT_EQ(list->GetTransform()->ChildCount(), 0);
    myHelp::ClearChildsImmediate({});

    auto cell = engine::SceneObject::Create("Cell");
    cell->GetTransform()->SetLocalPosition({1, 2, 3});
    auto copy = myHelp::CloneAndSetParent(cell, list->GetTransform());
    EXPECT_EQ(copy->Name(), "Cell(Clone)");
    EXPECT_EQ(copy->GetTransform()->Parent(), list->GetTransform());
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(myHelp::GetChildObjWithName(list, "Cell(Clone)"), copy);
    // The lookup by name is case-sensitive.
    EXPECT_FALSE(myHelp::GetChildObjWithName(list, "cell(clone)"));

    EXPECT_FALSE(myHelp::CloneAndSetParent({}, list->GetTransform()));
    EXPECT_FALSE(myHelp::CloneAndSetParent(cell, {}));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "CloneTarget为空"));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "parent为空"));

    // Moving the parent makes local and world positions differ. The copy gets the local position
    // (0, 5, 0) and so stands at (10, 5, 0); an argument taken as a world position would give
    // (-10, 5, 0) locally and fail the check.
    list->GetTransform()->SetPosition({10, 0, 0});
    auto placed =
        myHelp::CloneAndSetParent(cell, list->GetTransform(), {0, 5, 0}, glm::quat(1, 0, 0, 0), {2, 2, 2});
    EXPECT_EQ(placed->GetTransform()->LocalPosition(), glm::vec3(0, 5, 0));
    EXPECT_EQ(placed->GetTransform()->LocalScale(), glm::vec3(2, 2, 2));

    // The parent still stands at x = 10, so a local position of zero means the new object appears
    // at its parent and not at the world origin.
    auto made = myHelp::createSceneObject("Empty", list->GetTransform());
    EXPECT_EQ(made->GetTransform()->LocalPosition(), glm::vec3(0, 0, 0));
    myHelp::DelAllChild(list);
    Frames(1);
    EXPECT_EQ(list->GetTransform()->ChildCount(), 0);
}

TEST_F(MyHelpTest, RelativePositionSumsLocalPositionsUpToTheTarget) {
    auto root = engine::SceneObject::Create("Root");
    auto parent = Child(root, "Parent", {10, 0, 0});
    auto item = Child(parent, "Item", {1, 2, 0});
    EXPECT_EQ(myHelp::GetRelativePosByOtherObj(item, parent), glm::vec3(1, 2, 0));
    // The sum runs from the item upwards and stops before the target, whose own position is not
    // counted: (1, 2, 0) + (10, 0, 0) = (11, 2, 0).
    EXPECT_EQ(myHelp::GetRelativePosByOtherObj(item, root), glm::vec3(11, 2, 0));
    // A target that is not an ancestor is never met, so the walk goes on to the top and adds up
    // the whole chain.
    EXPECT_EQ(myHelp::GetRelativePosByOtherObj(item, engine::SceneObject::Create("Elsewhere")),
              glm::vec3(11, 2, 0));
    EXPECT_EQ(myHelp::GetRelativePosByOtherObj({}, root), glm::vec3(0, 0, 0));
}

TEST_F(MyHelpTest, AnglesFromPositions) {
    struct Case {
        glm::vec3 to;
        float angle;
        float heading;
    };
    // The rows off the axes show the two conventions: the angle grows from +x towards +z, the
    // heading from +z towards +x. For (1, 0, -1) that gives -45 and 135, for (-1, 0, 1) it gives
    // 135 and 315.
    for (const Case c : {Case{{1, 0, 1}, 45, 45}, Case{{0, 0, 5}, 0, 360}, Case{{-1, 0, 0}, 180, 90},
                         Case{{5, 0, 0}, 0, 90}, Case{{1, 0, -1}, -45, 135}, Case{{-1, 0, 1}, 135, 315}}) {
        EXPECT_NEAR(myHelp::GetAngle({0, 0, 0}, c.to), c.angle, 1e-3) << c.to.x << "," << c.to.z;
        EXPECT_NEAR(myHelp::GetAngleY({0, 0, 0}, c.to), c.heading, 1e-3) << c.to.x << "," << c.to.z;
    }
    EXPECT_EQ(myHelp::GetAngle({0, 0, 0}, {0, 0, -2}), 180);
}

TEST_F(MyHelpTest, VectorAnglesAreClampedAndZeroVectorsGiveNoNaN) {
    // Rounding puts the dot product of these unit vectors just past +-1: no NaN.
    for (const glm::vec3 a : {glm::vec3(0.1f, 0.2f, 0.3f), glm::vec3(1, 1, 1), glm::vec3(0.3f, -7, 2)}) {
        // Scaling by 3 changes the length but not the direction, so the angle stays 0. The
        // tolerance is wide because acos is steep near 1: a cosine that is off by 1e-7 already
        // gives about 0.026 degrees.
        EXPECT_NEAR(myHelp::GetAngleByTwoVector(a, a * 3.0f), 0, 0.05f);
        EXPECT_NEAR(myHelp::GetAngleByTwoVector(a, -a), 180, 0.05f);
    }
    // A zero vector has no direction; its dot product of 0 comes out as 90 degrees instead of a
    // division by zero.
    EXPECT_NEAR(myHelp::GetAngleByTwoVector({1, 0, 0}, {0, 0, 0}), 90, 1e-3);

    auto origin = engine::SceneObject::Create("A");
    auto other = engine::SceneObject::Create("B");
    EXPECT_EQ(myHelp::angleAB(origin, other), 0);  // same place
    other->GetTransform()->SetPosition({0, 0, 3});
    EXPECT_EQ(myHelp::angleAB(origin, other), 0);
    other->GetTransform()->SetPosition({-1, 0, 0});
    // The result is in radians and grows from +z towards +x, so a target on the -x side lies three
    // quarters of a turn away: 1.5 pi, or 270 degrees.
    EXPECT_NEAR(myHelp::angleAB(origin, other), 1.5f * std::numbers::pi_v<float>, 1e-5);

    // The two components stand for x and z; y is dropped on the way to 2D and comes back as 0.
    EXPECT_EQ(myHelp::Vec3ToVec2({1, 2, 3}), glm::vec2(1, 3));
    EXPECT_EQ(myHelp::Vec2ToVec3({1, 3}), glm::vec3(1, 0, 3));

    other->GetTransform()->SetPosition({1, 1, 0});
    // Turns the up axis towards the target. From the origin to (1, 1, 0) the unit direction is
    // (0.707, 0.707, 0), which gives the expected x.
    myHelp::LookAt2D(origin, other);
    EXPECT_NEAR(origin->GetTransform()->Up().x, std::sqrt(0.5f), 1e-5);  // turned clockwise by 45
}

TEST_F(MyHelpTest, FlyingGoodsReachTheirTargetAndReportTheirWorldPosition) {
    auto parent = engine::SceneObject::Create("Bar");
    parent->GetTransform()->SetPosition({100, 0, 0});
    auto coin = Child(parent, "Coin");
    auto landed = std::make_shared<std::vector<glm::vec3>>();
    myHelp::FlyHaha(coin->GetTransform(), {5, 5, 0}, {10, 0, 0}, 0.5f, 1,
                    [landed](const glm::vec3& p) { landed->push_back(p); });
    Frames(5, 0.1f);
    EXPECT_EQ(coin->GetTransform()->LocalPosition(), glm::vec3(0, 0, 0));  // still waiting
    // The first five frames took 0.5 s and these bring the total to 1.7 s, past the 0.5 + 1 = 1.5
    // s that the two time arguments add up to.
    Frames(12, 0.1f);
    ASSERT_EQ(landed->size(), 1u);
    // The target is local to the parent while the callback gets a world position: 100 + 10 = 110.
    EXPECT_EQ((*landed)[0], glm::vec3(110, 0, 0));

    // A null callback is accepted, and the 5 s of frames leave time for the flight to end.
    myHelp::FlyObj(coin, {0, 0, 0}, nullptr);
    Frames(50, 0.1f);
    EXPECT_EQ(coin->GetTransform()->LocalPosition(), glm::vec3(0, 0, 0));
}

TEST_F(MyHelpTest, PointerHitsOnTheInterfaceAndTheScene) {
    auto canvas = engine::SceneObject::Create("UIRoot");
    engine::RectTransform::Of(canvas);
    canvas->AddComponent<engine::Canvas>();
    // Both boxes keep the default position and so overlap, which puts two entries in the hit list
    // at the centre.
    for (const char* name : {"Back", "Front"}) {
        auto box = Child(canvas, name);
        engine::RectTransform::Of(box)->SetSizeDelta({100, 100});
        box->AddComponent<engine::Image>();
    }
    const glm::vec2 centre(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f);
    engine::EventSystem::SetPointerPosition(centre);
    EXPECT_EQ(myHelp::GetClickedUIObj()->Name(), "Back");  // the last entry: the lowest hit
    engine::EventSystem::SetPointerPosition({0, 0});
    EXPECT_FALSE(myHelp::GetClickedUIObj());

    auto camera = engine::SceneObject::Create("Camera");
    // The pointer ray into the scene starts from a camera, which is found by this tag.
    camera->SetTag(engine::Camera::kMainCameraTag);
    camera->AddComponent<engine::Camera>();
    auto sofa = engine::SceneObject::Create("Sofa");
    sofa->GetTransform()->SetPosition({0, 0, 10});
    sofa->AddComponent<engine::BoxCollider>();
    engine::EventSystem::SetPointerPosition(centre);
    // The lines are read by index below, so earlier messages must be cleared first.
    CapturedLog().Clear();
    EXPECT_EQ(myHelp::GetClickObj(), sofa);
    // The collider has its default size of 1 and is centred at z = 10, so its near face lies at
    // 9.5.
    EXPECT_NEAR(myHelp::PointOfIntersection().z, 9.5f, 1e-4);
    const auto lines = CapturedLog().Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "此处有log: 101");
    EXPECT_EQ(lines[1].text, "此处有log: 202");
    EXPECT_EQ(lines[2].text, "此处有log: 303 场景物体拦截射线");
    engine::EventSystem::SetPointerPosition({0, 0});
    EXPECT_FALSE(myHelp::GetClickObj());
    // A miss gives the zero vector, which a caller cannot tell from a hit at the origin.
    EXPECT_EQ(myHelp::PointOfIntersection(), glm::vec3(0, 0, 0));
    EXPECT_TRUE(CapturedLog().Contains("此处有log: 44"));
}

TEST_F(MyHelpTest, FilesAreWrittenReadListedAndCleared) {
    const auto folder = DataFolder() / "logs";
    myHelp::CreateFile(folder.string(), "Log.JSON", "{}");
    // The file name is stored in lower case. On a file system that ignores case this check would
    // pass either way.
    EXPECT_TRUE(std::filesystem::exists(folder / "log.json"));
    EXPECT_EQ(myHelp::ReadTxt((folder / "log.json").string()), "{}");
    // Line ends are removed in both forms, so the lines are joined without a separator.
    EXPECT_EQ(myHelp::ReadTxt(Write(folder / "lines.txt", "a\r\nb\n")), "ab");
    EXPECT_THROW(myHelp::ReadTxt((folder / "none.txt").string()), std::exception);

    const auto res = DataFolder() / "res";
    Write(res / "top.png", "");
    Write(res / "top.png.meta", "");
    Write(res / "readme.txt", "");
    Write(res / "icons" / "a.png", "");
    Write(res / "icons" / "deep" / "b.png", "");
    // Paths come back without their extension, and a folder's own files come before those of its
    // subfolders. The filter does not take top.png.meta for a .png file.
    EXPECT_THAT(myHelp::GetAllFile(res.string(), ".png", false),
                ElementsAre((res / "top").string(), (res / "icons" / "a").string(),
                            (res / "icons" / "deep" / "b").string()));
    // Five files were written and four are listed: an empty filter accepts other extensions but
    // still leaves out the .meta file.
    EXPECT_EQ(myHelp::GetAllFile(res.string(), "", true).size(), 4u);
    EXPECT_TRUE(myHelp::GetAllFile((res / "nope").string(), "", true).empty());
    EXPECT_TRUE(CapturedLog().Contains("目标路径不对"));

    // Empties the folder, subfolders included, but keeps the folder itself.
    myHelp::DelectDir(res.string());
    EXPECT_TRUE(std::filesystem::exists(res));
    EXPECT_TRUE(std::filesystem::is_empty(res));
}

TEST_F(MyHelpTest, JsonFillsOnlyTheMembersItCarries) {
    Saving saving{3, "keep"};
    // A null value counts as not carried, so note keeps its old text while level goes from 3 to 7.
    myHelp::SetJsonStrToObj(R"({"level":7,"note":null})", &saving);
    EXPECT_EQ(saving.level, 7);
    EXPECT_EQ(saving.note, "keep");
    myHelp::SetJsonStrToObj("", &saving);
    myHelp::SetJsonStrToObj<Saving>(R"({"level":1})", nullptr);
    // A value of the wrong type lets no exception out and leaves the member as it was; like the
    // empty text and the null target before it, it keeps level at 7.
    myHelp::SetJsonStrToObj(R"({"level":"high"})", &saving);
    EXPECT_EQ(saving.level, 7);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "SetJsonStrToObj"));
}

}  // namespace

namespace {

class UtilsSceneTest : public EngineFixture {};

// Yaw goes to the nearest quarter turn, and a value halfway between two goes down: 45 becomes 0
// and 315 becomes 270, while 316 is nearer to 360, which is 0 again. The same wrap takes -30,
// equal to 330, to 0.
TEST_F(UtilsSceneTest, AmendBuildingRotationSnapsYawToQuarterTurns) {
    const struct {
        float yaw;
        float snapped;
    } cases[] = {{-30, 0}, {100, 90}, {315, 270}, {316, 0}, {45, 0}, {200, 180}};
    for (const auto& c : cases) {
        auto building = engine::SceneObject::Create("Building");
        building->GetTransform()->SetLocalRotation(engine::EulerAngles::ToQuaternion({10, c.yaw, 0}));
        MirelSDK::Utils::AmendBuildingRotation(building);
        const glm::vec3 euler = engine::EulerAngles::FromQuaternion(building->GetTransform()->LocalRotation());
        // Adding 360 before fmod folds a negative yaw into the positive range, so -90 compares as
        // 270.
        EXPECT_NEAR(std::fmod(euler.y + 360.0f, 360.0f), c.snapped, 1e-3) << "yaw " << c.yaw;
        // The tilt about x has to survive the snapping of yaw.
        EXPECT_NEAR(euler.x, 10, 1e-3) << "yaw " << c.yaw;
    }
}

}  // namespace
