/*
 * Tests the debug commands by their effects: requests that reach the test server, cached room
 * lists, message boxes, stored settings, files and room objects. Requests are answered only as
 * frames go by, so the tests start a command and then play frames until the expected request or
 * box appears. Much of the state is shared through singletons, such as the room list cache, so
 * tests set what they rely on and some clear it afterwards. A second fixture adds a loaded room,
 * with the model's arrival under the test's control.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DebugPanelFixture.h"
#include "assets/NewDecoAssetManager.h"
#include "assets/bundles/FilePathTools.h"
#include "devtools/debug/DebugCmdExecute.h"
#include "framework/GameplayInfoManager.h"
#include "framework/RenderTextureFactory.h"
#include "framework/model/ModelLoaderHook.h"
#include "game/RoomManager.h"
#include "game/RoomModelStart.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/player/UserUtils.h"
#include "home/home_api.pb.h"
#include "platform/assets/Template.h"
#include "platform/engine/Light.h"
#include "platform/engine/ReflectionProbe.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SecureStore.h"
#include "support/SourceDir.h"

namespace {

using DebugCommandsTest = DebugPanelFixture;

// Each room gets only its id and otherwise keeps the message defaults. The list keeps the order of
// the given ids.
std::shared_ptr<CachedDataRoomList::RoomList> RoomsWithIds(const std::vector<uint32_t>& ids) {
    auto rooms = std::make_shared<CachedDataRoomList::RoomList>();
    for (const uint32_t id : ids) {
        rooms->push_back(std::make_shared<Room>());
        rooms->back()->set_room_id(id);
    }
    return rooms;
}

TEST_F(DebugCommandsTest, LevelUpTargetsALevelWithinTheLevelRows) {
    const uint32_t top = UserUtils::GetMaxLevel();
    // With a single level, the lowest and the top target could coincide and the test would prove
    // little.
    ASSERT_GT(top, 1u);
    // One at a time: requests in flight together may reach the server in any order.
    DebugCmdExecute::LevelUp(-1000);
    ASSERT_TRUE(PlayUntil([&] { return session.Received<CDebug>().size() == 1; }));
    DebugCmdExecute::LevelUp(2'000'000'000);
    ASSERT_TRUE(PlayUntil([&] { return session.Received<CDebug>().size() == 2; }));
    EXPECT_EQ(session.Received<CDebug>()[0].value(), UserUtils::GetExpOfLevel(0)) << "level 0";
    EXPECT_EQ(session.Received<CDebug>()[1].value(), UserUtils::GetExpOfLevel(top)) << "the top level";
    // Guards against a table of zeros, with which both comparisons above would hold for any level.
    EXPECT_GT(UserUtils::GetExpOfLevel(top), 0u);
}

TEST_F(DebugCommandsTest, SetVotingFinishedSendsOneCommandPerCachedVotingRoomInOrder) {
    CachedDataRoomList::Instance().SetListRoomData<CListCommittedRoom>(RoomsWithIds({43, 41, 42}));
    DebugCmdExecute::SetVotingFinished();
    ASSERT_TRUE(PlayUntil([&] { return session.Received<CDebug>().size() == 3; }));
    std::vector<uint32_t> values;
    for (const CDebug& sent : session.Received<CDebug>()) {
        EXPECT_EQ(sent.id(), DebugCmdExecute::kFinishVotingCmd);
        values.push_back(sent.value());
    }
    // The three go out at once, so the server may receive them in any order.
    std::ranges::sort(values);
    EXPECT_EQ(values, (std::vector<uint32_t>{41, 42, 43}));
    // The cache outlives the test, so its list is emptied for the tests that run after this one.
    CachedDataRoomList::Instance().SetListRoomData<CListCommittedRoom>(nullptr);
}

TEST_F(DebugCommandsTest, AReloadClearsItsListAndShowsItsBoxOnlyOnceTheListHasArrived) {
    using Getter = const CachedDataRoomList::RoomListPtr& (CachedDataRoomList::*)() const;
    struct Case {
        void (*reload)();
        Getter list;
        std::string content;
    };
    const Case cases[] = {
        {&DebugCmdExecute::ReLoadLivingRoomList, &CachedDataRoomList::GetLiveRoomDataList, "重拉活动列表成功"},
        {&DebugCmdExecute::ReLoadVotingRoomList, &CachedDataRoomList::GetVotingRoomDataList, "重拉待评分列表成功"},
        {&DebugCmdExecute::ReLoadPastRoomList, &CachedDataRoomList::GetPastRoomDataList, "重拉已评分完成列表成功"},
    };
    CachedDataRoomList& cache = CachedDataRoomList::Instance();
    for (const Case& c : cases) {
        // All three lists are filled on each pass, so the list under test is known to be set
        // before its reload clears it.
        cache.SetListRoomData<CListRoom>(RoomsWithIds({7}));
        cache.SetListRoomData<CListCommittedRoom>(RoomsWithIds({7}));
        cache.SetListRoomData<CListFinishRoom>(RoomsWithIds({7}));
        c.reload();
        // Checked before any frame is played: the list is cleared by the command itself, not by
        // the reply.
        EXPECT_FALSE((cache.*c.list)()) << c.content;
        ASSERT_TRUE(PlayUntil([] { return static_cast<bool>(Box()); })) << c.content;
        EXPECT_TRUE((cache.*c.list)()) << "the box follows the list";
        EXPECT_EQ(TextAt(Box()->GetSceneObject(), "TxtTitle"), "Gm");
        EXPECT_EQ(TextAt(Box()->GetSceneObject(), "TxtContent"), c.content);
        EXPECT_EQ(TextAt(Box()->GetSceneObject(), "BtnSure/Text"), "确定");
        Click(Box()->GetSceneObject(), "BtnSure");
        Frames(1);
        // The box must be gone before the next pass, or its wait would end at once on the old box.
        ASSERT_FALSE(Box());
    }
}

TEST_F(DebugCommandsTest, AFailedReloadShowsNoBoxAndLeavesTheListCleared) {
    session.Server().Script("CListFinishRoom", {.errnoCode = 2});
    CachedDataRoomList::Instance().SetListRoomData<CListFinishRoom>(RoomsWithIds({7}));
    DebugCmdExecute::ReLoadPastRoomList();
    // First waits until the server has the request, then plays 20 more frames for the failed reply
    // to be handled. Without these frames, a missing box could just mean that the reply was still
    // on its way.
    ASSERT_TRUE(PlayUntil([&] { return session.Received<CListFinishRoom>().size() == 1; }));
    Frames(20);
    EXPECT_FALSE(Box());
    EXPECT_FALSE(CachedDataRoomList::Instance().GetPastRoomDataList());
}

TEST_F(DebugCommandsTest, ClearLocalStorageKeepsBothJournalsAndClearsTheCredentials) {
    engine::Prefs::SetString("unfulfilled_payments", "payments");
    engine::Prefs::SetString("domoraUnUpdateTransactionId", "credits");
    // An ordinary setting beside the two journals, to show that the rest is cleared and the
    // journals are left out on purpose.
    engine::Prefs::SetInt("PopupLastTime_1", 5);
    ASSERT_TRUE(engine::SecureStore::Set("token", "secret"));
    DebugCmdExecute::ClearLocalStorage();
    EXPECT_EQ(engine::Prefs::GetString("unfulfilled_payments"), "payments");
    EXPECT_EQ(engine::Prefs::GetString("domoraUnUpdateTransactionId"), "credits");
    EXPECT_FALSE(engine::Prefs::HasKey("PopupLastTime_1"));
    EXPECT_FALSE(engine::SecureStore::Get("token"));
}

TEST_F(DebugCommandsTest, DelAllDynResAsksThenDeletesTheDownloadsAndQuits) {
    NewDecoAssetManager assets;
    assets.ToGlobal();
    const std::filesystem::path download = std::filesystem::path(FilePathTools::DownloadFolder()) / "scene/remotedyn";
    std::filesystem::create_directories(download);
    DebugCmdExecute::DelAllDynRes();
    ASSERT_TRUE(PlayUntil([] { return static_cast<bool>(Box()); }));
    // The box alone changes nothing: the folder is still there and no quit was requested. Both
    // happen directly on the click, without another frame.
    EXPECT_TRUE(std::filesystem::exists(download));
    EXPECT_FALSE(TheEngine().QuitRequested());
    Click(Box()->GetSceneObject(), "BtnSure");
    EXPECT_FALSE(std::filesystem::exists(download));
    EXPECT_TRUE(TheEngine().QuitRequested());
}

TEST_F(DebugCommandsTest, FinishAllGuideAddsTheMissingStepsInTableOrderAndDelGuideEmptiesThem) {
    // A reference to the stored list itself, so each command's changes are visible through it
    // without fetching it again.
    MirelSDK::StorageList<int32_t>& steps =
        MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>()->Guide().GuideStepListNew();
    steps.Add(4);
    DebugCmdExecute::FinishAllGuide();
    // Step 4 was done already and stays first; the missing steps follow in table order: 1, 2, 3,
    // 5, 6. The second call finds nothing missing, so the count stays at 6.
    EXPECT_EQ(steps.Items(), (std::vector<int32_t>{4, 1, 2, 3, 5, 6}));
    DebugCmdExecute::FinishAllGuide();
    EXPECT_EQ(steps.Count(), 6u);
    DebugCmdExecute::DelGuide();
    EXPECT_TRUE(steps.empty());
}

TEST_F(DebugCommandsTest, SettingTheAntiAliasingRendersEveryCameraOnceMore) {
    RenderTextureFactory textures;
    textures.ToGlobal();
    const auto kept = textures.Create("kept", 64, 64, 24);
    const auto camera = engine::SceneObject::Create("camera")->AddComponent<engine::Camera>();
    // The count is read before the command, so only renders caused by the command are measured.
    const int renders = camera->RenderCount();
    DebugCmdExecute::SetRenderTextureAntiAliasing(4);
    EXPECT_EQ(kept->AntiAliasing(), 4);
    EXPECT_EQ(camera->RenderCount(), renders + 1);
    textures.Release();
}

// The room model over the fixture room "room_nodes" (one light, one reflection probe), whose model the
// test hands over when it wants.
class DebugRoomCommandsTest : public DebugPanelFixture {
protected:
    static constexpr uint32_t kRoom = 12;

    DebugRoomCommandsTest() {
        // Takes the place of the real model loader: it keeps the report callback and returns no
        // handle, so a load stays open until HandOverModel calls the callback. The lambda captures
        // this fixture, which is why the destructor must install an empty hook.
        ModelLoaderHook::Install([this](const std::string&, ModelLoaderHook::Report report,
                                        ModelLoaderHook::ProgressFunction, bool, const std::string&) {
            pending = std::move(report);
            return std::unique_ptr<ModelResHandle>();
        });
        StartRoomModel(infos, room);
        // The room must be in the cached list and its nodes handed to the room manager before a
        // test calls OpenRoom.
        auto record = std::make_shared<Room>();
        record->set_room_id(kRoom);
        record->set_resource_full_url("models/room_nodes.ab");
        record->set_room_camera("0,1.6,-3;10,0,0");
        CachedDataRoomList::Instance().SetListRoomData<CListRoom>(
            std::make_shared<CachedDataRoomList::RoomList>(1, record));
        auto nodes = std::make_shared<google::protobuf::RepeatedPtrField<RoomNode>>();
        RoomNode& node = *nodes->Add();
        node.set_room_id(kRoom);
        node.set_node_id(1);
        node.set_node_name("node_table");
        room.S2C_OnRoomNodeCfg(nodes);
    }
    ~DebugRoomCommandsTest() override {
        room.Release();
        ModelLoaderHook::Install({});
        CachedDataRoomList::Instance().SetListRoomData<CListRoom>(nullptr);
    }

    // Finishes the load that OpenRoom started, so it must come after that call; before it, pending
    // is empty and the assertion stops here. The instance is kept in loaded, so tests can look at
    // the same lights and probes the room uses.
    void HandOverModel() {
        ASSERT_TRUE(pending);
        const auto model = engine::Template::Load(SourceDir() / "content/models/room_nodes/room_nodes.json");
        ASSERT_TRUE(model);
        loaded = model->Instantiate();
        pending(loaded);
    }

    GameplayInfoManager infos;
    RoomManager room;
    ModelLoaderHook::Report pending;
    engine::Ref<engine::SceneObject> loaded;
};

TEST_F(DebugRoomCommandsTest, OpenRoomOpensTheDecoratingScreenOnceTheRoomModelIsReady) {
    DebugCmdExecute::OpenRoom(kRoom);
    // Ten frames give the screen a chance to open too early; with the model held back, the counter
    // must still be 0.
    Frames(10);
    EXPECT_EQ(UIInHomeBottomStandIn::opened, 0) << "not before the model is ready";
    HandOverModel();
    ASSERT_TRUE(room.IsCurrentRoomReady(false));
    // The room is ready as soon as the model is handed over, but the screen opens some frames
    // later.
    Frames(3);
    EXPECT_EQ(UIInHomeBottomStandIn::opened, 1);
    const auto screen = Manager().GetUIWindow<UIWindow>(kDecoratingScreen);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->uiWindowLayer, UIWindowLayer::None);
}

TEST_F(DebugRoomCommandsTest, TheRoomTogglesSwitchEveryLightAndProbeOfTheLoadedRoom) {
    DebugCmdExecute::OpenRoom(kRoom);
    HandOverModel();
    const auto lights = loaded->GetComponentsInChildren<engine::Light>(true);
    const auto probes = loaded->GetComponentsInChildren<engine::ReflectionProbe>(true);
    // With exactly one light and one probe, checking element 0 covers the whole room.
    ASSERT_EQ(lights.size(), 1u);
    ASSERT_EQ(probes.size(), 1u);
    DebugCmdExecute::ToggleCurrentRoomLight();
    EXPECT_FALSE(lights[0]->Enabled());
    // The probe is still on, so the light toggle does not reach the probes.
    EXPECT_TRUE(probes[0]->Enabled());
    DebugCmdExecute::ToggleCurrentRoomReflectionProb();
    EXPECT_FALSE(probes[0]->Enabled());
    // A second call of each toggle switches back on. This also returns the static lightEnable to
    // true, so later tests do not start with the lights toggled off.
    DebugCmdExecute::ToggleCurrentRoomLight();
    DebugCmdExecute::ToggleCurrentRoomReflectionProb();
    EXPECT_TRUE(lights[0]->Enabled());
    EXPECT_TRUE(probes[0]->Enabled());
    EXPECT_TRUE(DebugCmdExecute::lightEnable);
}

}  // namespace
