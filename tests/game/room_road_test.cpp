/*
 * Takes rooms through loading, decorating, committing and failed downloads against a loopback
 * server that supplies both the game replies and the model bundles. The fixture packs the models,
 * points the resource settings at that server and waits for the item catalogue and the live room
 * list before a test body starts. Tests then change the room and run frames until the wanted state
 * shows, because downloads advance in a frame ticker. The managers and hooks involved are global,
 * so the fixture resets or removes several of them when it ends.
 */
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BundlePacker.h"
#include "GameFixture.h"
#include "RoomTestSupport.h"
#include "assets/CustomDownloadSubsystem.h"
#include "assets/NewDecoAssetManager.h"
#include "assets/pictures/BackStageDownLoadManager.h"
#include "assets/deco/DecoModelLoader.h"
#include "assets/settings/AssetConfigController.h"
#include "assets/settings/ConfigurationController.h"
#include "assets/settings/HomeRoomConfigController.h"
#include "assets/settings/SettingsAsset.h"
#include "game/room/RoomLoadManager.h"
#include "platform/json/Json.h"
#include "support/ResourceServerSettings.h"

namespace {

using localserver::GameFixture;
using LOADSTATE = RoomLoadingSystem::LOADSTATE;

// Node ids are the room id times 100 plus a position: a room 12 would have its table node at 1201
// and the node on the table's top at 1202.
constexpr int32_t kTableNode = GameFixture::kModelRoomId * 100 + 1;
constexpr int32_t kTopNode = kTableNode + 1;
constexpr int32_t kSecondTableNode = GameFixture::kSecondModelRoomId * 100 + 1;
constexpr int32_t kTable = GameFixture::kTableItemId;
constexpr int32_t kVase = GameFixture::kVaseItemId;

// The room model on what the server sends (catalogue, live list, node configurations, bag) with the models
// of content/models packed one bundle each and served by the same loopback server under DynRes/models,
// loaded through the resource service. Transport faults on a bundle's path delay or break its download.
class RoomRoadTest : public RoomModelTest {
protected:
    // The order matters: settings and bundles are in place before the first request, and the
    // download ticker runs before anything waits. EXPECT is used because the fatal ASSERT macros
    // cannot be used in a constructor.
    RoomRoadTest() {
        BackStageDownLoadManager::Instance().Reset();
        UseBuiltinSettingsWithThisResourceServer();
        const std::filesystem::path dynRes = DataFolder() / "server/android/DynRes";
        // Packed below the folder that is served next, so a bundle's place on disk is also its
        // request path.
        bundlepack::BundlePacker::Pack({SourceDir() / "content/models", dynRes / "models", {}});
        Transport().ServeFolder(DataFolder() / "server");
        Server().Rooms().SetResourceFolder(dynRes);
        deco.Init();
        deco.ToGlobal();
        downloads.ToGlobal();
        // Without this ticker no frame would call Update on the downloads, and waiting for a model
        // would not move them on.
        downloadTicker = TheEngine().AddFrameTicker([this](float dt) { downloads.Update(dt); });
        DecoModelLoader::Install();
        bool loaded = false;
        ServerCMD::GetAllItemData([&](bool ok) { loaded = ok; });
        EXPECT_TRUE(Until([&] { return loaded; }));
        bool listed = false;
        ServerCMD::GetListLiveRoom([&](const std::any&) { listed = true; });
        EXPECT_TRUE(Until([&] { return listed; }));
    }
    // The ticker captures this fixture, so it is removed here, before the members it uses are
    // destroyed.
    ~RoomRoadTest() override {
        room.UnloadCurrentRoom();
        TheEngine().RemoveFrameTicker(downloadTicker);
        ModelLoaderHook::Install({});
        BackStageDownLoadManager::Instance().Reset();
        ForgetSettings();
    }

    // The shipped built-in resources, with the loopback server as the resource server.
    void UseBuiltinSettingsWithThisResourceServer() {
        ResourceServerSettings::Use(DataFolder() / "builtin", Transport().Url("/"));
    }
    static void ForgetSettings() { ResourceServerSettings::Forget(); }

    // Loads the room as a screen does: the first call asks for the node configuration, the next one loads.
    // True once the room's model has arrived.
    bool LoadFromServer(uint32_t roomId) {
        // Replies pile up over a test, so the wait is for one more than before; this keeps the
        // helper usable for a second room.
        const size_t asked = Received<CRoomNode>().size();
        EXPECT_FALSE(room.LoadRoom(roomId, "", {}));
        EXPECT_TRUE(Until([&] { return Received<CRoomNode>().size() == asked + 1 && room.GetRoomNodes(roomId); }));
        EXPECT_TRUE(room.LoadRoom(roomId, "", {}));
        // False asks about the room's model alone; ItemsReady passes true to wait for the placed
        // items as well.
        return Until([&] { return room.IsCurrentRoomReady(false); });
    }
    bool ItemsReady() { return Until([&] { return room.IsCurrentRoomReady(true); }); }

    // The path is relative to the served folder and must match the request exactly for a fault to
    // hit: "item_vase" gives /android/DynRes/models/item_vase.ab.
    std::string ModelPath(const std::string& name) const { return "/android/DynRes/models/" + name + ".ab"; }

    NewDecoAssetManager deco;
    CustomDownloadSubsystem downloads;
    engine::EventToken downloadTicker;
};

}  // namespace

// One long scenario: each step builds on the room, bag and items left by the step before.
TEST_F(RoomRoadTest, ARoomIsDecoratedCommittedAndLeftForTheNextOne) {
    {
        // Scoped so that the listener is gone before the decorating starts.
        const BarListener bar(GameFixture::kModelRoomId);
        ASSERT_TRUE(LoadFromServer(GameFixture::kModelRoomId));
        EXPECT_EQ(bar.states.at(1), LOADSTATE::Downing) << "the model is not on the device yet";
        ExpectLoadedThenFinished(bar);
    }

    // An owned table carries the node on its top, shown once the table's model is there.
    ServerBag({{"100", 1}});
    // Takes what is already pending, so the next check sees the result of AddItem alone: one
    // notification naming both nodes.
    NextNotifications();
    room.AddItem(kTableNode, kTable);
    EXPECT_EQ(NextNotifications(), (std::vector<std::set<int32_t>>{{kTableNode, kTopNode}}));
    ASSERT_TRUE(ItemsReady());
    EXPECT_TRUE(room.GetRoomNodeStatus()->Find(kTopNode)->show);
    EXPECT_EQ(Holder(kTableNode)->Parent()->Name(), "node_table");

    // An unowned vase on it is a preview; it hides with the table and comes back on the new table's bone.
    room.AddItem(kTopNode, kVase);
    EXPECT_TRUE(IsPreview(kTopNode));
    // A preview of an unowned item blocks the commit.
    EXPECT_FALSE(room.CheckCommit());
    ASSERT_TRUE(ItemsReady());
    room.RemoveItem(kTableNode);
    EXPECT_EQ(Holder(kTopNode)->Parent()->Name(), "HideNode");
    room.AddItem(kTableNode, kTable);
    ASSERT_TRUE(ItemsReady());
    // The bone is looked up on the table just added, which proves the vase did not stay with the
    // removed one.
    EXPECT_EQ(Holder(kTopNode)->Parent(), room.GetItem(kTableNode)->item->Skeleton->GetBone("table_top"));
    EXPECT_TRUE(Holder(kTopNode)->GetSceneObject()->ActiveSelf());

    // The new bag alone turns the preview into an owned item; the vase is not placed again.
    ServerBag({{"100", 1}, {"200", 1}});
    EXPECT_FALSE(IsPreview(kTopNode));
    ASSERT_TRUE(room.CheckCommit());

    int commits = 0;
    const auto commitToken = room.AddOnRoomCommit([&] { ++commits; });
    const uint32_t countBefore = room.GetClientTodayCommitRoomCount();
    room.C2S_Commit("", 0, {});
    ASSERT_TRUE(Until([&] { return commits == 1; }));
    // Extra frames give a wrongly repeated commit callback the chance to show up.
    Frames(3);
    EXPECT_EQ(commits, 1);
    room.RemoveOnRoomCommit(commitToken);
    const std::vector<CCommitRoom> sent = Received<CCommitRoom>();
    ASSERT_EQ(sent.size(), 1u);
    std::map<uint32_t, uint32_t> rows;
    // Keyed by node id, so the order of the rows in the message does not matter.
    for (const auto& row : sent[0].room_data().room_items()) rows[row.node_id()] = row.item_id();
    EXPECT_EQ(rows, (std::map<uint32_t, uint32_t>{{kTableNode, kTable}, {kTopNode, kVase}}));
    ASSERT_NE(room.GetLastCommitRoomRecord(), nullptr);
    EXPECT_EQ(room.GetLastCommitRoomRecord()->room_id(), GameFixture::kModelRoomId);
    EXPECT_EQ(room.GetClientTodayCommitRoomCount(), countBefore + 1);

    // The second room: hiding still works there.
    ASSERT_TRUE(LoadFromServer(GameFixture::kSecondModelRoomId));
    room.AddItem(kSecondTableNode, kTable);
    room.AddItem(kSecondTableNode + 1, kVase);
    ASSERT_TRUE(ItemsReady());
    room.RemoveItem(kSecondTableNode);
    ASSERT_TRUE(Holder(kSecondTableNode + 1));
    EXPECT_EQ(Holder(kSecondTableNode + 1)->Parent()->Name(), "HideNode");
    room.AddItem(kSecondTableNode, kTable);
    ASSERT_TRUE(ItemsReady());
    EXPECT_EQ(Holder(kSecondTableNode + 1)->Parent()->Name(), "table_top");
}

TEST_F(RoomRoadTest, AModelWhoseDownloadNeverAnswersIsRemovedAfterTenSecondsWithTheHint) {
    ASSERT_TRUE(LoadFromServer(GameFixture::kModelRoomId));
    // Set before the item is added, so the fault is in place when its bundle is requested; five
    // minutes far exceeds the time the test plays.
    Transport().SetFaults(ModelPath("item_vase"), testsupport::LoopbackFaults{.delay = std::chrono::minutes(5)});
    room.AddItem(kTableNode + 2, kVase);
    // One-second frames bracket the limit: the item is still there after 9 seconds and gone after
    // 11.
    Frames(9, 1.0f);
    EXPECT_NE(room.GetItem(kTableNode + 2), nullptr);
    Frames(2, 1.0f);
    EXPECT_EQ(room.GetItem(kTableNode + 2), nullptr);
    // Comparing the whole list also proves that the hint came once.
    EXPECT_EQ(UISeam::Recorder().Hints(), std::vector<std::string>{"&key.UI_NTWORKOVERTIME_Content"});
}

TEST_F(RoomRoadTest, ARoomModelThatFailsToDownloadLeavesTheRoomUnready) {
    Transport().SetFaults(ModelPath("room_nodes"), testsupport::LoopbackFaults{.dropBeforeReply = true});
    // The two calls of LoadFromServer are spelled out here because the second needs a callback.
    // The node configuration still arrives, as the fault covers only the model's path.
    EXPECT_FALSE(room.LoadRoom(GameFixture::kModelRoomId, "", {}));
    ASSERT_TRUE(Until([&] { return room.GetRoomNodes(GameFixture::kModelRoomId) != nullptr; }));
    engine::Ref<engine::SceneObject> model;
    // An empty model alone could also mean that the callback never ran; this flag tells the two
    // apart.
    bool answered = false;
    // True here means only that loading was started; the failure arrives later, as an empty
    // reference in the callback.
    ASSERT_TRUE(room.LoadRoom(GameFixture::kModelRoomId, "", [&](engine::Ref<engine::SceneObject> loaded) {
        answered = true;
        model = loaded;
    }));
    ASSERT_TRUE(Until([&] { return answered; }));
    EXPECT_FALSE(model);
    EXPECT_FALSE(room.IsCurrentRoomReady(false));
}
