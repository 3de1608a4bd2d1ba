/*
 * Pins down how SubSystemManager registers subsystems, passes hooks on to them and copes with
 * their faults. Registration puts a subsystem into the current or named group, runs its Init and
 * then publishes its global instance; later manager calls reach the subsystems that have the
 * matching hook. The tests read the outcome from the shared journal, the manager's groups and
 * lists, the static Instance pointers and the captured log. Subsystem names in the expected values
 * come from the ENGINE_TYPE_NAME lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/SubSystemManager.h"
#include "framework_recording_subsystems.h"
#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

using namespace recording;
using Calls = std::vector<std::string>;

namespace {

class SubSystemManagerTest : public EngineFixture {
protected:
    SubSystemManagerTest() {
        // The journal is shared by all tests in the process, and some of them compare its whole
        // content, so entries of earlier tests have to go first.
        Journal().clear();
        // Runs before any test body, so each test starts with an initialised manager that has no
        // groups yet.
        manager.Init();
    }

    // The group must exist: FindGroup gives null for an unknown name, and the result is used
    // unchecked.
    std::vector<std::string> MemberNames(const std::string& group) const {
        std::vector<std::string> names;
        for (const SubSystem* member : manager.FindGroup(group)->subSystems) {
            names.push_back(manager.NameOf(member));
        }
        return names;
    }

    template <class List>
    std::vector<std::string> NamesOf(const List& list) const {
        std::vector<std::string> names;
        for (auto* entry : list) {
            // NameOf takes a SubSystem, while the entry may be typed as a hook interface. A
            // dynamic_cast can cross from one base of an object to another at run time.
            names.push_back(manager.NameOf(dynamic_cast<const SubSystem*>(entry)));
        }
        return names;
    }

    void LoadScene(const std::string& name) {
        engine::SceneManager::LoadScene(name);
        // The step lets the load happen inside this call, so a CallsOf around it catches the hooks
        // that the load sets off.
        TheEngine().Step(0.1f);
    }

    SubSystemManager manager;
};

// Hook selection
// ---------------------------------------------------------------------------------------------

TEST_F(SubSystemManagerTest, FanOutsFollowRegistrationOrderAcrossGroupsAndReleaseRunsBackwards) {
    const Calls inits = CallsOf([&] {
        // A failing ASSERT in here leaves only the lambda, not the test; the comparison of the
        // entries below would then fail as well.
        ASSERT_TRUE(manager.AddGroup("First"));
        ASSERT_TRUE(manager.AddSubSystem<Full<1>>());
        ASSERT_TRUE(manager.AddSubSystem<PlainLogin>());
        ASSERT_TRUE(manager.AddSubSystem<Bare>());
        ASSERT_TRUE(manager.AddGroup("Second"));
        ASSERT_TRUE(manager.AddSubSystem<Full<2>>());
    });
    // Bare was registered too but has no Init hook, so it leaves no entry while still being a
    // member of its group.
    EXPECT_EQ(inits, (Calls{"Full1.Init", "PlainLogin.Init", "Full2.Init"}));
    EXPECT_EQ(MemberNames("First"), (Calls{"Full1", "PlainLogin", "Bare"}));
    EXPECT_EQ(MemberNames("Second"), (Calls{"Full2"}));
    // Only subsystems with the update hook are listed, so PlainLogin and Bare are absent although
    // they are group members.
    EXPECT_EQ(NamesOf(manager.UpdateList()), (Calls{"Full1", "Full2"}));
    EXPECT_EQ(NamesOf(manager.AppPauseList()), (Calls{"Full1", "Full2"}));

    EXPECT_EQ(CallsOf([&] { manager.Start(); }), (Calls{"Full1.Start", "Full2.Start"}));
    EXPECT_EQ(CallsOf([&] { manager.Update(0.25f); }), (Calls{"Full1.Update", "Full2.Update"}));
    // Exact comparison works because the same float is handed through without any arithmetic.
    EXPECT_EQ(GlobalSystem<Full<2>>::Instance->lastDeltaTime, 0.25f);
    EXPECT_EQ(CallsOf([&] { manager.OnAppPause(true); }),
              (Calls{"Full1.OnAppPause(true)", "Full2.OnAppPause(true)"}));
    EXPECT_EQ(CallsOf([&] { manager.Login(); }),
              (Calls{"Full1.OnLogin", "PlainLogin.OnLogin", "Full2.OnLogin"}));
    EXPECT_EQ(CallsOf([&] { manager.Logout(); }),
              (Calls{"Full1.OnLogout", "PlainLogin.OnLogout", "Full2.OnLogout"}));
    // The reversal spans the groups: Full2 of the second group goes first, then the first group
    // from its end to its start.
    EXPECT_EQ(CallsOf([&] { manager.Release(); }),
              (Calls{"Full2.Release", "PlainLogin.Release", "Full1.Release"}));
}

TEST_F(SubSystemManagerTest, ReleaseClearsGroupsAndUpdatesButKeepsPauseListAndGlobalInstances) {
    manager.AddGroup("Only");
    manager.AddSubSystem<Full<1>>();
    manager.AddSubSystem<Bare>();
    manager.Release();

    EXPECT_TRUE(manager.Groups().empty());
    EXPECT_EQ(manager.FindGroup("Only"), nullptr);
    EXPECT_TRUE(manager.UpdateList().empty());
    // The one entry is Full1, as Bare has no pause hook. The pause list outlives Release while the
    // update list does not, so code using it after Release still finds the old entry.
    EXPECT_EQ(manager.AppPauseList().size(), 1u);
    // Release does not reset the global pointers, so a null check on Instance does not tell
    // whether the manager has been released.
    EXPECT_NE(GlobalSystem<Full<1>>::Instance, nullptr);
    EXPECT_NE(GlobalSystem<Bare>::Instance, nullptr);
    EXPECT_EQ(CallsOf([&] { manager.Update(0.1f); }), Calls{});
}

// Groups
// ---------------------------------------------------------------------------------------------

TEST_F(SubSystemManagerTest, DuplicateGroupLogsItsLineAndChangesNothing) {
    ASSERT_TRUE(manager.AddGroup("Framework"));
    manager.AddSubSystem<Full<1>>();
    ASSERT_TRUE(manager.AddGroup("Gameplay"));

    // The name exists already but is not the current group, so the checks below can tell a
    // rejected call from one that switched back to the old group.
    EXPECT_FALSE(manager.AddGroup("Framework"));

    EXPECT_TRUE(CapturedLog().Contains(
        engine::LogLevel::Error,
        "SubSystemManager AddGroup failed, manager has already contains group of name: Framework"));
    // Without two groups the MemberNames calls below could dereference null, so this check ends
    // the test early.
    ASSERT_EQ(manager.Groups().size(), 2u);
    EXPECT_EQ(MemberNames("Framework"), (Calls{"Full1"}));
    // The current group stays the last one created.
    manager.AddSubSystem<Bare>();
    EXPECT_EQ(MemberNames("Gameplay"), (Calls{"Bare"}));
}

TEST_F(SubSystemManagerTest, GroupNamesAreCaseSensitive) {
    EXPECT_TRUE(manager.AddGroup("Framework"));
    EXPECT_TRUE(manager.AddGroup("framework"));
    EXPECT_EQ(manager.Groups().size(), 2u);
}

TEST_F(SubSystemManagerTest, NamingAnUnknownGroupCreatesItAndMakesItCurrent) {
    manager.AddGroup("First");
    // The name is unknown, so this call creates the group as well as the subsystem.
    ASSERT_TRUE(manager.AddSubSystem<Bare>("Late"));
    // Given no name, the subsystem goes to the current group, which is now Late and no longer
    // First.
    ASSERT_TRUE(manager.AddSubSystem<Full<1>>());

    ASSERT_EQ(manager.Groups().size(), 2u);
    EXPECT_EQ(manager.Groups()[1]->name, "Late");
    EXPECT_EQ(MemberNames("Late"), (Calls{"Bare", "Full1"}));
    EXPECT_TRUE(MemberNames("First").empty());
}

TEST_F(SubSystemManagerTest, WithoutAnyGroupNothingIsCreated) {
    // Refused before the subsystem is initialised or published: the journal stays empty and the
    // instance stays null.
    EXPECT_FALSE(manager.AddSubSystem<Full<1>>());
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(GlobalSystem<Full<1>>::Instance, nullptr);
}

// Global instances
// ---------------------------------------------------------------------------------------------

// Notes in its Init whether its own instance and an earlier one are published yet.
class InstanceReader : public GlobalSystem<InstanceReader>, public IInitable {
public:
    void Init() override {
        // Instance is set only after Init has returned, so an Init that needs its own object must
        // use this and not the global pointer.
        sawOwn = GlobalSystem<InstanceReader>::Instance != nullptr;
        sawEarlier = GlobalSystem<Full<1>>::Instance != nullptr;
    }
    void Release() override {}

    // Both flags start as the opposite of what the test expects, so an Init that never ran would
    // fail both checks.
    bool sawOwn = true;
    bool sawEarlier = false;
};
ENGINE_TYPE_NAME(InstanceReader, "InstanceReader")

TEST_F(SubSystemManagerTest, InitSeesEarlierInstancesButNotItsOwn) {
    manager.AddGroup("Only");
    // Has to come before the reader, whose Init looks for this instance.
    manager.AddSubSystem<Full<1>>();
    manager.AddSubSystem<InstanceReader>();

    InstanceReader* reader = GlobalSystem<InstanceReader>::Instance;
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->sawOwn);
    EXPECT_TRUE(reader->sawEarlier);
}

// Resources ready
// ---------------------------------------------------------------------------------------------

TEST_F(SubSystemManagerTest, ResourcesReadyRunsOnEveryLoadOfTheMainSceneOnly) {
    engine::SceneManager::RegisterScene("DecorationStart", [] {});
    // Differs from the main scene only in case, to show that the scene name is compared
    // case-sensitively.
    engine::SceneManager::RegisterScene("decorationstart", [] {});
    engine::SceneManager::RegisterScene("Lobby", [] {});
    manager.AddGroup("Only");
    manager.AddSubSystem<Full<1>>();
    manager.AddSubSystem<PlainLogin>();
    manager.AddSubSystem<Full<2>>();

    EXPECT_EQ(CallsOf([&] { LoadScene("Lobby"); }), Calls{});
    EXPECT_EQ(CallsOf([&] { LoadScene("decorationstart"); }), Calls{});
    // PlainLogin is registered between the two but has no such hook, so it is missing here.
    const Calls ready{"Full1.OnGameResReady", "Full2.OnGameResReady"};
    EXPECT_EQ(CallsOf([&] { LoadScene("DecorationStart"); }), ready);
    // Loading the same scene a second time runs the hooks again; they are not limited to the first
    // load.
    EXPECT_EQ(CallsOf([&] { LoadScene("DecorationStart"); }), ready);

    manager.Release();
    // After Release, scene loads no longer reach the old subsystems.
    EXPECT_EQ(CallsOf([&] { LoadScene("DecorationStart"); }), (Calls{}));
}

// Faults
// ---------------------------------------------------------------------------------------------

TEST_F(SubSystemManagerTest, SubsystemWhoseInitThrowsIsStillRegisteredAndRegistrationGoesOn) {
    manager.AddGroup("Only");
    // True in spite of the exception: a fault in Init is logged and does not undo the
    // registration.
    EXPECT_TRUE(manager.AddSubSystem<ThrowingInit>());
    EXPECT_TRUE(manager.AddSubSystem<Full<1>>());

    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error,
                                       "SubSystemManager Init failed in ThrowingInit: damaged save"));
    EXPECT_NE(GlobalSystem<ThrowingInit>::Instance, nullptr);
    EXPECT_EQ(MemberNames("Only"), (Calls{"ThrowingInit", "Full1"}));
    // A subsystem whose Init failed is still in the update list, so its Update has to cope with a
    // half-initialised object.
    EXPECT_EQ(NamesOf(manager.UpdateList()), (Calls{"ThrowingInit", "Full1"}));
    EXPECT_EQ(Journal(), (Calls{"Full1.Init"}));
}

TEST_F(SubSystemManagerTest, SubsystemWhoseConstructorThrowsStopsRegistrationWithItsName) {
    manager.AddGroup("Only");
    manager.AddSubSystem<Full<1>>();
    try {
        // Unlike a fault in Init, a fault in the constructor reaches the caller, wrapped in an
        // error that names the type and keeps the original message.
        manager.AddSubSystem<ThrowingConstructor>();
        FAIL() << "construction error expected";
    } catch (const SubSystemConstructionError& error) {
        EXPECT_STREQ(error.what(), "SubSystemManager could not create ThrowingConstructor: out of handles");
    }
    // The failed type leaves no member and no instance behind, while the subsystem registered
    // before it stays.
    EXPECT_EQ(MemberNames("Only"), (Calls{"Full1"}));
    EXPECT_EQ(GlobalSystem<ThrowingConstructor>::Instance, nullptr);
}

TEST_F(SubSystemManagerTest, HookThatThrowsIsLoggedAndTheLaterSubsystemsStillRun) {
    engine::SceneManager::RegisterScene("DecorationStart", [] {});
    manager.AddGroup("Only");
    manager.AddSubSystem<Full<1>>();
    // Placed between two healthy subsystems, so one of them comes after the fault whichever way
    // the hooks run.
    manager.AddSubSystem<ThrowingHooks>();
    manager.AddSubSystem<Full<2>>();

    struct FanOut {
        std::string hook;
        std::function<void()> run;
    };
    // Release has to stay last, since it empties the groups and the update list that the other
    // entries rely on.
    const std::vector<FanOut> fanOuts{
        {"Start", [&] { manager.Start(); }},
        {"Update", [&] { manager.Update(0.1f); }},
        {"OnAppPause", [&] { manager.OnAppPause(false); }},
        {"OnGameResReady", [&] { LoadScene("DecorationStart"); }},
        {"OnLogin", [&] { manager.Login(); }},
        {"OnLogout", [&] { manager.Logout(); }},
        {"Release", [&] { manager.Release(); }},
    };
    for (const FanOut& fanOut : fanOuts) {
        SCOPED_TRACE(fanOut.hook);
        // Each pass then finds only the messages of its own hook.
        CapturedLog().Clear();
        const Calls calls = CallsOf(fanOut.run);
        // Full1 and Full2 make one entry each; ThrowingHooks throws without making any.
        ASSERT_EQ(calls.size(), 2u);
        // Only the common part of the name is checked because the order differs: Full1 comes first
        // in most passes, but Full2 does when Release runs backwards.
        EXPECT_NE(calls.front().find("Full"), std::string::npos);
        EXPECT_NE(calls.back().find("Full"), std::string::npos);
        EXPECT_TRUE(CapturedLog().Contains(
            engine::LogLevel::Error,
            "SubSystemManager " + fanOut.hook + " failed in ThrowingHooks: hook broke"));
    }
}

}  // namespace
