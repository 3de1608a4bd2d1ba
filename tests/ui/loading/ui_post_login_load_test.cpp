/*
 * Takes the post-login loading screen from its first request to the screen that follows it. A
 * first stage fetches the player's lists and brings the progress to 110 of 130; a second fetches
 * the room's nodes for the remaining 20, and the bar has to fill before anything opens. A
 * returning player then gets the lobby bars, a new one the tutorial room with the decorating
 * screen. The other tests break this path with failed requests, a room that stalls or is refused,
 * and a logout halfway.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "../UITestWindows.h"
#include "analytics/BIManager.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "assets/NewDecoAssetManager.h"
#include "framework/Game.h"
#include "framework/GameplayInfoManager.h"
#include "framework/Main.h"
#include "framework/model/ModelLoaderHook.h"
#include "game/GameTestSupport.h"
#include "game/RoomModelStart.h"
#include "game/RoomManager.h"
#include "game/cache/CachedVoteData.h"
#include "game/room/TempUseItemData.h"
#include "home/home_api.pb.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "platform/assets/Template.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Clock.h"
#include "platform/engine/TypeName.h"
#include "social/mail.pb.h"
#include "support/LocalServerFixture.h"
#include "ui/GuideSyetem.h"
#include "ui/UISubSystem.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/dialogs/UIPublicTextFlyController.h"
#include "ui/lobby/UILobbyTopController.h"
#include "ui/loading/UIGameLoadOnLoginOver.h"
#include "ui/loading/UILoginController.h"

namespace {

using Screen = UIGameLoadOnLoginOver;

// Stand-ins for the lobby's bottom bar and the decorating screen while the build has none of its own.
class StandInLobbyBottom : public RecordingWindow {};
class StandInInHome : public RecordingWindow {};

class UIGame : public Game {
protected:
    void _InitSubSystems() override {
        _subSystemManager.AddGroup("Gameplay");
        _subSystemManager.AddSubSystem<UISubSystem>();
    }
};

class UIMain : public Main {
protected:
    std::unique_ptr<::Game> _CreateGame() override { return std::make_unique<UIGame>(); }
};

// The post-login screen against the local server, logged in as one player: the shipped windows, the room
// model over the fixture's room model (unless stalled), the guide, the decoration assets with their
// shared material bundle, and a game whose logout runs the UI subsystem's.
class PostLoginLoadTest : public UIWindowsFixture {
protected:
    PostLoginLoadTest() : session(DataFolder()) {
        MirelSDK::APIEnvironment::Reachability = [] { return 2; };
        // The id ties the data a test puts on the server, such as the bag, to the player who logs
        // in below.
        player = session.SeedLogin().playerId;
        UseSave();
        std::filesystem::create_directories(Builtin() / "UI");
        std::filesystem::copy_file(SourceDir() / "content/builtin/UI/UIGameLoad.json", Builtin() / "UI/UIGameLoad.json");
        Write("DummyMaterial/materials.txt", "shared");
        StandIn<StandInLobbyBottom>(Screen::kLobbyBottomWindow);
        StandIn<StandInInHome>(Screen::kInHomeWindow);
        ReadyWindows();
        GameLayer::UseTables({});
        // The vote cache lives for the whole run: an earlier test's lobby may have filled it.
        CachedVoteData::Instance().ClearCachedData();
        StartRoomModel(infos, rooms);
        guides.ToGlobal();
        guides.OnGameResReady();
        decoAssets.ToGlobal();
        ModelLoaderHook::Install([this](const std::string&, ModelLoaderHook::Report report,
                                        ModelLoaderHook::ProgressFunction, bool, const std::string&) {
            // The flag is read at each load and not when the hook is installed, so a test can set
            // it after the constructor has run. When stalled, the report is never made and the
            // room stays unready.
            if (!stallRoomModel) {
                auto model = engine::Template::Load(SourceDir() / "content/models/room_nodes/room_nodes.json");
                // A template that cannot be loaded is reported as an empty reference, so the room
                // model still gets its answer.
                report(model ? model->Instantiate() : engine::Ref<engine::SceneObject>());
            }
            return std::unique_ptr<ModelResHandle>();
        });
        engine::SceneObject::Create("GameRoot")->AddComponent<UIMain>();
        MirelSDK::APIManager::Instance();
        MirelSDK::BIManager::Instance();
        Frames(1);
        // Logs in directly, without the login window. The game has to exist first, hence the root
        // object and the frame before this.
        Main::Game()->Login();
    }
    ~PostLoginLoadTest() override {
        // The installed hook captures this fixture and is replaced before the fixture goes.
        ModelLoaderHook::Install({});
        rooms.Release();
        MirelSDK::APIEnvironment::Reset();
    }

    // A test template for a window the shipped content lacks, with a recording controller when the build
    // registers none.
    template <class Window>
    void StandIn(const std::string& name) {
        PathFile shipped;
        // A fatal assertion returns from this function alone, not from the constructor that calls
        // it.
        ASSERT_TRUE(shipped.LoadPathFileOther((SourceDir() / "content/streaming" / PathFile::PathFileOtherName).string()));
        if (shipped.DicPathFileOther.contains(name)) return;
        const std::string controller = name + "Controller";
        if (!engine::ComponentRegistry::Create(controller)) {
            engine::ComponentRegistry::Register(controller, controller, typeid(Window),
                                                [] { return std::make_shared<Window>(); });
        }
        AddWindow(name);
    }

    engine::Ref<Screen> StartScreen() {
        const auto object = UILoadBase::CreateScreen(engine::TypeName<Screen>());
        // Gives an empty reference when no screen was created, so callers can assert on the
        // result.
        return object ? object->GetComponent<Screen>() : engine::Ref<Screen>{};
    }
    // An open window on another layer counts as not open, so the tests also pin down where a
    // window goes.
    static bool IsOpen(const std::string& name, UIWindowLayer layer) {
        const auto window = Manager().GetUIWindow<UIWindow>(name);
        return window && window->mIsOpen && window->uiWindowLayer == layer;
    }
    static std::vector<std::string> CachedWindows() { return Manager().mMemoryWindows.Keys(); }
    StorageGuide& Guide() { return MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->Guide(); }
    // Requests of the type that reached the transport, failed ones included.
    size_t Sent(const std::string& requestType) {
        const std::string& path = localserver::LocalGameServer::PathOf(requestType);
        // Counts by path, so two request types that share one would be counted together.
        return std::ranges::count_if(session.Transport().Requests(),
                                     [&](const auto& request) { return request.path == path; });
    }
    std::vector<BiEventHome::ItemChange> ReceivedProfileItems() {
        std::vector<BiEventHome::ItemChange> changes;
        for (const auto& event : session.Server().Bi().Events()) {
            const auto home = std::dynamic_pointer_cast<BiEventHome>(event.payload);
            // The reason is checked too, because other changes to the player's items may be
            // reported as well.
            if (home && home->has_item_change() &&
                home->item_change().reason() == BiEventHome::ITEM_CHANGE_REASON_CREATE_PROFILE)
                changes.push_back(home->item_change());
        }
        return changes;
    }
    void ExpectNetworkErrorBox() {
        const auto box = Box();
        ASSERT_TRUE(box);
        const LocaleConfigManager& locale = LocaleConfigManager::Registered();
        EXPECT_EQ(box->TxtTitle->GetComponent<engine::Text>()->GetText(),
                  locale.GetLocalizedString("&key.UI_NTWORKERROR_TItle"));
        EXPECT_EQ(box->TxtContent->GetComponent<engine::Text>()->GetText(),
                  locale.GetLocalizedString("&key.UI_NTWORKERROR_Content"));
    }
    // Every way out of the network-error box logs out to the login window alone.
    void ExpectBoxLogsOut(const std::string& button) {
        Click(Box()->GetSceneObject(), button);
        // Leaves the logout time to destroy the screen and open the login window before the cached
        // windows are compared.
        Frames(2);
        EXPECT_FALSE(Screen::instance);
        EXPECT_FALSE(Main::Game()->IsLogin());
        EXPECT_EQ(CachedWindows(), (std::vector<std::string>{"UILogin"}));
    }

    LocalServerSession session;
    GameLayer game;
    GameplayInfoManager infos;
    RoomManager rooms;
    GuideSyetem guides;
    NewDecoAssetManager decoAssets;
    int64_t player = 0;
    // Set it before the screen starts loading the room; a load that was already reported is not
    // taken back.
    bool stallRoomModel = false;
};

TEST_F(PostLoginLoadTest, AReturningPlayerLoadsBothStagesByWeightThenGetsTheLobbyBars) {
    // Stored guide steps are what makes this a returning player. Step 4 is absent here and has
    // been added by the end of the test.
    for (const int step : {1, 2, 3}) Guide().GuideStepListNew().Add(step);
    const auto screen = StartScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->SliderFullValue, 130u);
    Frames(1);
    EXPECT_EQ(Screen::instance, screen->GetSceneObject());

    ASSERT_TRUE(PlayUntil([&] { return screen->LoadingProgress() >= 110; }));
    // Exactly 110: the first stage is complete and nothing of the second has been counted yet.
    EXPECT_EQ(screen->LoadingProgress(), 110u);
    for (const char* type : {"CListItems", "CGetGuideRoom", "CGetBag", "CListRoom", "CListMail",
                             "CListCommittedFinishedRecord", "CGetVoteRoom"})
        EXPECT_EQ(Sent(type), 1u) << type;
    EXPECT_EQ(session.Received<CGetGuideRoom>().at(0).room_id(), 101u);
    ASSERT_TRUE(decoAssets.DummyMaterialAssetBundle());

    ASSERT_TRUE(PlayUntil([&] { return screen->LoadingProgress() >= 130; }));
    // The node request belongs to the second stage and is for room 101, the same room that the
    // guide request named.
    ASSERT_EQ(session.Received<CRoomNode>().size(), 1u);
    EXPECT_EQ(session.Received<CRoomNode>()[0].room_id(), 101u);
    EXPECT_TRUE(rooms.GetRoomNodes(101));
    // The report is at 130 but the display moves one step a frame, since trunc(130 * 0.015) is 1.
    // It needs at least 130 frames, however fast the replies come.
    EXPECT_FALSE(IsOpen(UILobbyTopController::kWindowName, UIWindowLayer::MainTopBar)) << "the bar creeps first";

    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
    EXPECT_FALSE(Screen::instance);
    EXPECT_TRUE(IsOpen(UILobbyTopController::kWindowName, UIWindowLayer::MainTopBar));
    EXPECT_TRUE(IsOpen(Screen::kLobbyBottomWindow, UIWindowLayer::MainBottomBar));
    EXPECT_FALSE(Manager().GetUIWindow<UIWindow>(Screen::kInHomeWindow));
    EXPECT_TRUE(std::ranges::count(guides._listGuideId, Screen::kLobbyGuideId));
    EXPECT_TRUE(Guide().GuideStepListNew().Contains(4));
    // The nodes were loaded, but the lobby does not enter the room.
    EXPECT_EQ(rooms.GetCurrentRoomId(), 0u);
}

TEST_F(PostLoginLoadTest, TheLegacyGuideListFinishesEveryGuideOfTheTable) {
    // The steps go into the older list and not into the new one used by the other tests.
    for (const int step : {1, 2}) Guide().GuideStepList().Add(step);
    const auto screen = StartScreen();
    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
    EXPECT_TRUE(IsOpen(UILobbyTopController::kWindowName, UIWindowLayer::MainTopBar));
    // Built from the table itself, so the test holds when guides are added. The comparison covers
    // the order as well.
    std::vector<int> everyGuide;
    for (const TableGuide& row : guides._listTableGuide) everyGuide.push_back(row.id);
    EXPECT_EQ(guides._listGuideId, everyGuide);
}

TEST_F(PostLoginLoadTest, ANewPlayerGetsTheTutorialRoomAndTheDecoratingScreenAndTheProfileIsReported) {
    Bag bag;
    bag.set_gem(20);
    bag.set_cash(500);
    bag.set_energy(30);
    session.Server().Bags().SetBag(player, bag);
    // The server marks the bag as the player's first, and the profile report below depends on
    // that.
    session.Server().Bags().SetIsFirst(true);
    const auto screen = StartScreen();
    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
    EXPECT_TRUE(IsOpen(Screen::kInHomeWindow, UIWindowLayer::None));
    EXPECT_EQ(rooms.GetCurrentRoomId(), 101u);
    EXPECT_TRUE(rooms.IsCurrentRoomReady(false));
    EXPECT_FALSE(Manager().GetUIWindow<UIWindow>(UILobbyTopController::kWindowName));

    // The reports arrive after the screen has closed, so the test waits for three and then checks
    // that there are no more.
    ASSERT_TRUE(PlayUntil([&] { return ReceivedProfileItems().size() >= 3; }));
    const auto changes = ReceivedProfileItems();
    const std::vector<std::pair<BiEventHome::Item, int64_t>> expected{
        {BiEventHome::ITEM_GEM, 20}, {BiEventHome::ITEM_CASH, 500}, {BiEventHome::ITEM_ENERGY, 30}};
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(changes[index].position(), BiEventHome::GAME_POSITION_NONE) << index;
        EXPECT_EQ(changes[index].item(), expected[index].first) << index;
        EXPECT_EQ(changes[index].amount(), expected[index].second) << index;
        // The amounts are reported as gained from nothing: 20 gems arrive with a current value of
        // 0, not 20.
        EXPECT_EQ(changes[index].current(), 0u) << index;
    }
}

TEST_F(PostLoginLoadTest, AFailedTaskRunsTheWholeStageAgainAndCountsEachWeightOnce) {
    Guide().GuideStepListNew().Add(1);
    // One failure is enough: the mail request fails, and the requests that went well beside it are
    // sent again too.
    session.FailNext("CListMail", 1);
    const auto screen = StartScreen();
    ASSERT_TRUE(PlayUntil([&] { return screen->LoadingProgress() >= 110; }));
    // Tasks that succeeded in both runs have added their weight once; a second count would have
    // pushed the progress past 110.
    EXPECT_EQ(screen->LoadingProgress(), 110u);
    for (const char* type : {"CListItems", "CGetGuideRoom", "CGetBag", "CListRoom", "CListMail"})
        EXPECT_EQ(Sent(type), 2u) << type;
    // One request for two runs of the stage, unlike the five above.
    EXPECT_EQ(Sent("CListCommittedFinishedRecord"), 1u);
    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
    EXPECT_TRUE(IsOpen(UILobbyTopController::kWindowName, UIWindowLayer::MainTopBar));
}

TEST_F(PostLoginLoadTest, RetriesUsedUpOpenTheNetworkErrorBoxWhoseButtonsLogOut) {
    struct Case {
        const char* requestType;
        int failures;
        const char* button;
    };
    // The failures equal the attempts each stage makes: four for the first, five for the node
    // stage. One failure fewer and the last attempt would succeed, as the next test shows for the
    // nodes. Each case also leaves by a different button.
    for (const Case& c : {Case{"CGetBag", 4, "BtnSure"}, Case{"CRoomNode", 5, "BtnClose"}}) {
        SCOPED_TRACE(c.requestType);
        session.FailNext(c.requestType, c.failures);
        // The first case ends in a logout, so the second has to log in again.
        if (!Main::Game()->IsLogin()) Main::Game()->Login();
        const auto screen = StartScreen();
        // Requests of the earlier case are still in the transport's record, so the attempts are
        // counted as a difference.
        const size_t before = Sent(c.requestType);
        ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Box()); }));
        EXPECT_EQ(Sent(c.requestType) - before, static_cast<size_t>(c.failures));
        ExpectNetworkErrorBox();
        // The box is up; further frames would show an attempt that went on behind it.
        Frames(3);
        EXPECT_EQ(Sent(c.requestType) - before, static_cast<size_t>(c.failures)) << "no further attempt";
        EXPECT_TRUE(screen);
        // The back key must not close the box, because that would leave the player on a loading
        // screen that no longer does anything.
        Back().Back();
        Frames(1);
        EXPECT_TRUE(Box()) << "the back key leaves the box up";
        ExpectBoxLogsOut(c.button);
        EXPECT_FALSE(screen);
    }
}

TEST_F(PostLoginLoadTest, TheNodeStageSucceedingAtItsFifthAttemptCompletesTheLoading) {
    Guide().GuideStepListNew().Add(1);
    session.FailNext("CRoomNode", 4);
    const auto screen = StartScreen();
    ASSERT_TRUE(PlayUntil([&] { return !screen; }));
    EXPECT_EQ(Sent("CRoomNode"), 5u);
    // Repeating the node stage does not send the first stage's requests again.
    EXPECT_EQ(Sent("CListItems"), 1u);
    EXPECT_FALSE(Box());
    EXPECT_TRUE(IsOpen(UILobbyTopController::kWindowName, UIWindowLayer::MainTopBar));
}

TEST_F(PostLoginLoadTest, ATutorialRoomNotReadyIn10SecondsHintsThenOffersOnlyTheWayBackToLogin) {
    stallRoomModel = true;
    const auto screen = StartScreen();
    // The tutorial room becomes the current one before its model is ready, and the wait is
    // measured from this moment.
    ASSERT_TRUE(PlayUntil([&] { return rooms.GetCurrentRoomId() == 101; }));
    const double loadedAt = engine::Time::time();
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Box()); }, 20));
    // The bounds leave some room around ten seconds, because the clock moves in frames and the
    // room may have been set slightly before it was read.
    EXPECT_GE(engine::Time::time() - loadedAt, 9.9);
    EXPECT_LE(engine::Time::time() - loadedAt, 10.5);
    // The hint window is there along with the box, unlike in the next test, where there is no
    // wait.
    EXPECT_TRUE(Manager().GetUIWindow<UIPublicTextFlyController>(UIPublicTextFlyController::kWindowName));
    ExpectNetworkErrorBox();
    EXPECT_TRUE(screen) << "the full screen stays behind the box";
    EXPECT_FALSE(Manager().GetUIWindow<UIWindow>(Screen::kInHomeWindow));
    ExpectBoxLogsOut("BtnSure");
}

TEST_F(PostLoginLoadTest, ATutorialRoomTheModelRefusesOffersTheWayBackToLoginAtOnce) {
    // No nodes for the tutorial room: the room model refuses to load it.
    session.Server().Script("CRoomNode", {.reply = std::make_shared<SRoomNode>()});
    session.Server().Bags().SetIsFirst(true);
    const auto screen = StartScreen();
    // The bar creeps one step a frame: the box comes when it is full, with no wait for the room.
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(Box()); }));
    ExpectNetworkErrorBox();
    // The screen has closed already, while in the stalled case it stays behind the box.
    EXPECT_FALSE(screen) << "no room to wait for";
    EXPECT_FALSE(Manager().GetUIWindow<UIPublicTextFlyController>(UIPublicTextFlyController::kWindowName));
    EXPECT_FALSE(Manager().GetUIWindow<UIWindow>(Screen::kInHomeWindow));
    ExpectBoxLogsOut("BtnClose");
}

TEST_F(PostLoginLoadTest, ALogoutMidLoadOpensNothingWhenTheRepliesComeLater) {
    Guide().GuideStepListNew().Add(1);
    session.DelayReplies("CListMail", std::chrono::milliseconds(300));
    const auto screen = StartScreen();
    // One frame lets the screen send its first requests, so the logout falls while they are out.
    Frames(1);
    Main::Game()->Logout();
    Frames(1);
    EXPECT_FALSE(screen);
    EXPECT_FALSE(Screen::instance);
    // Waits for the delayed mail request to be recorded, then plays on so that its reply can
    // arrive after the logout.
    ASSERT_TRUE(PlayUntil([&] { return session.Received<CListMail>().size() == 1; }));
    Frames(10);
    // The late replies neither start the node stage nor, as the next line shows, run the first
    // stage again.
    EXPECT_EQ(Sent("CRoomNode"), 0u);
    EXPECT_EQ(Sent("CListItems"), 1u);
    EXPECT_FALSE(Box());
    EXPECT_EQ(CachedWindows(), (std::vector<std::string>{"UILogin"}));
}

TEST(PostLoginLoadItems, TheItemIdsOfARewardListAreTheDistinctItemRewards) {
    google::protobuf::RepeatedPtrField<Reward> rewards;
    // Traced through: item 7 is taken, 1002 is dropped because its type is not ITEM, 9 is taken,
    // and the second 7 is a duplicate. That leaves 7 and 9.
    for (const auto& [type, id] : std::vector<std::pair<RewardType, uint32_t>>{
             {RewardType::ITEM, 7}, {RewardType::CUR, 1002}, {RewardType::ITEM, 9}, {RewardType::ITEM, 7}}) {
        Reward& reward = *rewards.Add();
        reward.set_reward_type(type);
        reward.set_reward_id(id);
    }
    EXPECT_EQ(Screen::GetItemIdList(rewards), (std::vector<uint32_t>{7, 9}));
}

}  // namespace
