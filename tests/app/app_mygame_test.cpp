/*
 * Checks which subsystems the game registers and in what order, and that the whole game runs under
 * its main component. MyGameTest starts the game on the shipped settings and reads the outcome
 * back through the manager: the groups, the hook interfaces their members have, the update and
 * pause lists, and the published instances. Its helpers turn subsystem pointers into names, so a
 * failure prints readable lists. MyMainTest drives the game from the engine's side with frames, a
 * scene, a pause and messages. The last test creates components by name, with no game at all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/MyGame.h"
#include "app/MyMain.h"
#include "app/SDKManagerPack.h"
#include "assets/CustomDownloadSubsystem.h"
#include "assets/LocaleConfigManager.h"
#include "assets/NewDecoAssetManager.h"
#include "framework/AudioSubSystem.h"
#include "framework/GamePauseManager.h"
#include "framework/GameplayInfoManager.h"
#include "framework/ILoadRes.h"
#include "framework/IOnGameResReady.h"
#include "framework/IOnLoginLogout.h"
#include "framework/ProfilerSystem.h"
#include "framework/RecycleSystem.h"
#include "framework/RenderTextureFactory.h"
#include "framework/RoutineManager.h"
#include "framework/Texture2DFactory.h"
#include "game/DataVisiter.h"
#include "game/ReRenderRoomRequester.h"
#include "game/RoomManager.h"
#include "game/player/UserData.h"
#include "platform/engine/ComponentRegistry.h"
#include "monetisation/ads/AdsSubsystem.h"
#include "monetisation/DiscountSystem.h"
#include "monetisation/IAPSubSystem.h"
#include "monetisation/PromotionPackSubSystem.h"
#include "net/HeartBeatSubSystem.h"
#include "platform/engine/Engine.h"
#include "plugins/FaceBookSubSystem.h"
#include "plugins/NotificationSubsystem.h"
#include "support/SettingsFixture.h"
#include "ui/BackEventManager.h"
#include "ui/GuideSyetem.h"
#include "ui/PopupSubSystem.h"
#include "ui/RedSpotSystem.h"

using Names = std::vector<std::string>;

namespace {

// Lets a test run the registration a second time.
class ReRegisteringGame : public MyGame {
public:
    // Init has already registered everything once in the fixture's constructor, so this call meets
    // groups that exist.
    void RegisterAgain() { _InitSubSystems(); }
};

// The game starts on its shipped settings.
class MyGameTest : public SettingsFixture {
protected:
    // Runs before each test body, so the tests find the subsystems registered. The base fixture
    // and the game member are both complete by the time this body runs, so the settings are in
    // place for Init.
    MyGameTest() { game.Init(); }

    const SubSystemManager& Manager() const { return game.GetSubSystemManager(); }

    // Joins the groups in the manager's order, which makes this the registration order across
    // both: the 11 Framework members, then the 23 of Gameplay.
    std::vector<const SubSystem*> Members() const {
        std::vector<const SubSystem*> members;
        for (const auto& group : Manager().Groups()) {
            members.insert(members.end(), group->subSystems.begin(), group->subSystems.end());
        }
        return members;
    }

    // The group must exist, since the result of FindGroup is dereferenced at once.
    Names MemberNames(const std::string& group) const {
        Names names;
        for (const SubSystem* member : Manager().FindGroup(group)->subSystems) {
            names.push_back(Manager().NameOf(member));
        }
        return names;
    }

    // The members, in registration order, that have the hook interface Hook.
    template <class Hook>
    Names WithHook() const {
        // The cast asks each object at run time whether its class also has Hook, so SubSystem
        // itself needs no knowledge of the hooks. Members without it are skipped and the rest keep
        // their order.
        Names names;
        for (const SubSystem* member : Members()) {
            if (dynamic_cast<const Hook*>(member)) {
                names.push_back(Manager().NameOf(member));
            }
        }
        return names;
    }

    // Names the entries of one of the manager's own lists. NameOf takes a SubSystem pointer, so
    // each entry is converted with dynamic_cast, which can cross from one base of an object to
    // another.
    template <class List>
    Names NamesOf(const List& list) const {
        Names names;
        for (auto* entry : list) {
            names.push_back(Manager().NameOf(dynamic_cast<const SubSystem*>(entry)));
        }
        return names;
    }

    // Each test gets a new fixture and so a new game, which is destroyed before the settings
    // fixture it was started on.
    ReRegisteringGame game;
};

// Both lists are compared whole and in order, so adding, removing or moving a subsystem means
// changing them here, and the hook lists below with them.
TEST_F(MyGameTest, RegistersTheTwoGroupsInTableOrder) {
    // Must stop the test on failure, as the next lines index groups 0 and 1.
    ASSERT_EQ(Manager().Groups().size(), 2u);
    EXPECT_EQ(Manager().Groups()[0]->name, "Framework");
    EXPECT_EQ(Manager().Groups()[1]->name, "Gameplay");
    EXPECT_EQ(MemberNames("Framework"),
              (Names{"ProfilerSystem", "RoutineManager", "RecycleSystem", "SDKManagerPack",
                     "BackEventManager", "SDKEventHandler", "AudioSubSystem", "RenderTextureFactory",
                     "Texture2DFactory", "CustomDownloadSubsystem", "NewDecoAssetManager"}));
    EXPECT_EQ(MemberNames("Gameplay"), (Names{"QualitySubSystem",
                                              "GamePauseManager",
                                              "IAPSubSystem",
                                              "LocaleConfigManager",
                                              "DataVisiter",
                                              "StorageSubSystem",
                                              "AccountSubSystem",
                                              "NetworkSubSystem",
                                              "AdsSubsystem",
                                              "NotificationSubsystem",
                                              "FaceBookSubSystem",
                                              "HeartBeatSubSystem",
                                              "UserData",
                                              "GameplayInfoManager",
                                              "RoomManager",
                                              "ReRenderRoomRequester",
                                              "PromotionPackSubSystem",
                                              "DiscountSystem",
                                              "UISubSystem",
                                              "PopupSubSystem",
                                              "GuideSyetem",
                                              "RedSpotSystem",
                                              "GameStartWarmer"}));
    // Registration that logs an error, such as a group name already taken, fails even when the
    // names are right.
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

TEST_F(MyGameTest, HookListsFollowTheTable) {
    // Each list is the table with the members lacking the hook left out. ProfilerSystem comes
    // first in the table but has no IInitable, so RoutineManager leads here, and StorageSubSystem
    // is the first from Gameplay.
    EXPECT_EQ(WithHook<IInitable>(),
              (Names{"RoutineManager", "SDKManagerPack", "BackEventManager", "SDKEventHandler",
                     "AudioSubSystem", "RenderTextureFactory", "NewDecoAssetManager", "StorageSubSystem",
                     "AccountSubSystem", "NetworkSubSystem", "RoomManager", "PromotionPackSubSystem",
                     "UISubSystem", "PopupSubSystem", "GuideSyetem", "RedSpotSystem"}));
    EXPECT_EQ(WithHook<IStart>(), (Names{"SDKEventHandler", "QualitySubSystem", "GameStartWarmer"}));
    EXPECT_EQ(NamesOf(Manager().UpdateList()),
              (Names{"ProfilerSystem", "CustomDownloadSubsystem", "HeartBeatSubSystem", "RoomManager",
                     "ReRenderRoomRequester", "PromotionPackSubSystem", "DiscountSystem"}));
    // The manager's list must equal the one found by casting, so no updatable member is left out
    // of it and none is in it twice.
    EXPECT_EQ(WithHook<IUpdatable>(), NamesOf(Manager().UpdateList()));
    EXPECT_EQ(NamesOf(Manager().AppPauseList()), (Names{"GamePauseManager", "NotificationSubsystem"}));
    EXPECT_EQ(
        WithHook<IOnGameResReady>(),
        (Names{"SDKManagerPack", "AudioSubSystem", "AdsSubsystem", "NotificationSubsystem", "RoomManager",
               "PromotionPackSubSystem", "UISubSystem", "PopupSubSystem", "GuideSyetem", "RedSpotSystem"}));
    EXPECT_EQ(WithHook<IOnLoginLogout>(), (Names{"HeartBeatSubSystem", "UserData", "DiscountSystem",
                                                 "UISubSystem", "GuideSyetem", "RedSpotSystem"}));
    EXPECT_EQ(WithHook<ILoadRes>(), (Names{"IAPSubSystem", "AdsSubsystem"}));
}

TEST_F(MyGameTest, GlobalKindsArePublishedAndPlainKindsAreNot) {
    using Published = std::function<const SubSystem*()>;
    // Instance is a separate static for each type, so the types have to be spelled out. Returning
    // it as a SubSystem pointer lets one table hold them all, and the functions read it when the
    // loop runs, not when the table is built.
    const std::vector<std::pair<std::string, Published>> globals{
        {"ProfilerSystem", [] { return GlobalSystem<ProfilerSystem>::Instance; }},
        {"RoutineManager", [] { return GlobalSystem<RoutineManager>::Instance; }},
        {"RecycleSystem", [] { return GlobalSystem<RecycleSystem>::Instance; }},
        {"SDKManagerPack", [] { return GlobalSystem<SDKManagerPack>::Instance; }},
        {"BackEventManager", [] { return GlobalSystem<BackEventManager>::Instance; }},
        {"AudioSubSystem", [] { return GlobalSystem<AudioSubSystem>::Instance; }},
        {"RenderTextureFactory", [] { return GlobalSystem<RenderTextureFactory>::Instance; }},
        {"Texture2DFactory", [] { return GlobalSystem<Texture2DFactory>::Instance; }},
        {"CustomDownloadSubsystem", [] { return GlobalSystem<CustomDownloadSubsystem>::Instance; }},
        {"NewDecoAssetManager", [] { return GlobalSystem<NewDecoAssetManager>::Instance; }},
        {"GamePauseManager", [] { return GlobalSystem<GamePauseManager>::Instance; }},
        {"IAPSubSystem", [] { return GlobalSystem<IAPSubSystem>::Instance; }},
        {"LocaleConfigManager", [] { return GlobalSystem<LocaleConfigManager>::Instance; }},
        {"DataVisiter", [] { return GlobalSystem<DataVisiter>::Instance; }},
        {"AdsSubsystem", [] { return GlobalSystem<AdsSubsystem>::Instance; }},
        {"NotificationSubsystem", [] { return GlobalSystem<NotificationSubsystem>::Instance; }},
        {"FaceBookSubSystem", [] { return GlobalSystem<FaceBookSubSystem>::Instance; }},
        {"HeartBeatSubSystem", [] { return GlobalSystem<HeartBeatSubSystem>::Instance; }},
        {"UserData", [] { return GlobalSystem<UserData>::Instance; }},
        {"GameplayInfoManager", [] { return GlobalSystem<GameplayInfoManager>::Instance; }},
        {"RoomManager", [] { return GlobalSystem<RoomManager>::Instance; }},
        {"ReRenderRoomRequester", [] { return GlobalSystem<ReRenderRoomRequester>::Instance; }},
        {"PromotionPackSubSystem", [] { return GlobalSystem<PromotionPackSubSystem>::Instance; }},
        {"DiscountSystem", [] { return GlobalSystem<DiscountSystem>::Instance; }},
        {"PopupSubSystem", [] { return GlobalSystem<PopupSubSystem>::Instance; }},
        {"GuideSyetem", [] { return GlobalSystem<GuideSyetem>::Instance; }},
        {"RedSpotSystem", [] { return GlobalSystem<RedSpotSystem>::Instance; }},
    };
    for (const auto& [name, published] : globals) {
        SCOPED_TRACE(name);
        // Ends the test on null, before NameOf gets the pointer. The name check then shows that
        // the published object is the one the manager registered under that name.
        ASSERT_NE(published(), nullptr);
        EXPECT_EQ(Manager().NameOf(published()), name);
    }
    // The loop can't notice a global subsystem the table lacks; this count can. The table has 27
    // entries, so exactly 27 members must have IGlobal.
    EXPECT_EQ(WithHook<IGlobal>().size(), globals.size());
    // The members without IGlobal must be these seven, which with the 27 global ones make up all
    // 34.
    Names plain;
    for (const SubSystem* member : Members()) {
        if (!dynamic_cast<const IGlobal*>(member)) {
            plain.push_back(Manager().NameOf(member));
        }
    }
    EXPECT_EQ(plain, (Names{"SDKEventHandler", "QualitySubSystem", "StorageSubSystem", "AccountSubSystem",
                            "NetworkSubSystem", "UISubSystem", "GameStartWarmer"}));
}

// Each group is refused by its name with an error of its own, so the refusal of Framework does not
// keep Gameplay from being tried.
TEST_F(MyGameTest, SecondRegistrationFindsBothGroupsTakenAndRegistersNothingTwice) {
    game.RegisterAgain();

    EXPECT_TRUE(CapturedLog().Contains(
        engine::LogLevel::Error,
        "SubSystemManager AddGroup failed, manager has already contains group of name: Framework"));
    EXPECT_TRUE(CapturedLog().Contains(
        engine::LogLevel::Error,
        "SubSystemManager AddGroup failed, manager has already contains group of name: Gameplay"));
    // 11 Framework and 23 Gameplay members make 34; 7 and 2 are the lengths of the update and
    // pause lists checked above. A member registered again would raise them.
    EXPECT_EQ(Members().size(), 34u);
    EXPECT_EQ(Manager().UpdateList().size(), 7u);
    EXPECT_EQ(Manager().AppPauseList().size(), 2u);
}

class MyMainTest : public SettingsFixture {};

TEST_F(MyMainTest, RunsTheWholeGameAndAnswersItsPlatformMessages) {
    // The scene gets an empty body, so LoadScene can find it by name while nothing is built in it.
    engine::SceneManager::RegisterScene("DecorationStart", [] {});
    engine::Ref<engine::SceneObject> root = engine::SceneObject::Create("GameRoot");
    engine::Ref<MyMain> main = root->AddComponent<MyMain>();
    // Checked before any frame has run: adding the component is enough for Main::Game() to return
    // a MyGame.
    ASSERT_NE(dynamic_cast<MyGame*>(Main::Game()), nullptr);

    // This run has no bundles and no path map, so the configuration tables (the music's sound row, the
    // popup rules, the guide), the path map and the login window cannot be read; nothing else may fail.
    const auto unexpectedErrors = [this] {
        int count = 0;
        for (const engine::Log::Line& line : CapturedLog().Lines()) {
            // The login window is matched in both spellings because find is case-sensitive.
            const bool missingBundle = line.text.find("configs/") != std::string::npos ||
                                       line.text.find("pathfileother") != std::string::npos ||
                                       line.text.find("UILogin") != std::string::npos ||
                                       line.text.find("uilogin") != std::string::npos;
            // Adds 1 for an error line that names none of the missing resources and 0 for any
            // other line.
            count += line.level == engine::LogLevel::Error && !missingBundle;
        }
        return count;
    };
    Frames(3);
    engine::SceneManager::LoadScene("DecorationStart");
    Frames(1);
    Main::Game()->Login();
    EXPECT_TRUE(Main::Game()->IsLogin());
    bool resumed = false;
    GlobalSystem<GamePauseManager>::Instance->AddCallback([&resumed] { resumed = true; });
    // The callback is already in place, and the pause comes first so that the next call is a
    // return from the background.
    TheEngine().SetPaused(true);
    TheEngine().SetPaused(false);
    EXPECT_TRUE(resumed) << "the return from the background reached the pause manager";
    for (const char* method : {"LaterOneDay", "LaterOneMonth", "RateUsNow"}) {
        root->SendMessage(method);
    }
    root->SendMessage("OnPrivacyAccepted", "ok");
    root->SendMessage("OnPrivacyRefused", "no");
    // Counted before NoSuchMessage is sent, because the error that message logs matches none of
    // the exceptions and would be counted too.
    EXPECT_EQ(unexpectedErrors(), 0) << "every platform message has its receiver";
    // Shows that a message without a receiver does log an error, which is what gives the zero
    // count above its meaning.
    root->SendMessage("NoSuchMessage");
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error,
                                       "SendMessage NoSuchMessage has no receiver on 'GameRoot'"));
    Main::Game()->Logout();
    EXPECT_FALSE(Main::Game()->IsLogin());
    // Destroys the component at once, while the fixture and its engine are still there.
    engine::DestroyImmediate(main);
}

// The executable finds the piggy bank's button and window behaviours by name (their windows come from
// activity bundles, opened by asset path).
TEST(MyGameRegistrationTest, ThePiggyBankBehavioursAreFoundByName) {
    // The names are plain strings, so renaming a class without changing its registered name or
    // this list shows up here and not at compile time. The test has no fixture, so the
    // registrations must not depend on a started game.
    for (const char* name : {"UIPigBtn", "UIPiggyBankMainController", "UIPiggyBankNoticeController",
                             "UIPiggyBankHelpController", "UIPiggyBankRewardController"})
        EXPECT_TRUE(engine::ComponentRegistry::Create(name)) << name;
}

}  // namespace
