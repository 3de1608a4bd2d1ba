/*
 * Sends the UI subsystem the events that make it open or clear windows: resources ready, a room
 * commit reply and a logout. The results are read from the window manager's cache and the UI
 * root's children. The room manager and its tables are set up before ui.Init(), and commit replies
 * enter through the room manager, as a server reply would.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UITestWindows.h"
#include "framework/GameplayInfoManager.h"
#include "game/RoomTestSupport.h"
#include "home/home_api.pb.h"
#include "platform/engine/Lifecycle.h"
#include "ui/loading/UIGameLoadOnLoginOver.h"
#include "ui/UISubSystem.h"
#include "ui/loading/UILoginController.h"

namespace {

// The UI subsystem over the room model with room 12 of the fixture models cached and its nodes known.
class UISubSystemTest : public UIWindowsFixture {
protected:
    UISubSystemTest() {
        // UITestA and UITestB serve as ordinary open windows for the logout test, and
        // UICongratsPanel takes the place of the commit result panel.
        for (const char* name : {"UICongratsPanel", "UITestA", "UITestB"}) AddWindow(name);
        ReadyWindows();
        GameLayer::UseTables({});  // the shipped tables, over the bundles' loader
        infos.ToGlobal();
        auto room = std::make_shared<Room>();
        room->set_room_id(12);
        room->set_resource_full_url("models/room_nodes.ab");
        room->set_room_camera("0,1.6,-3;10,0,0");
        auto cached = std::make_shared<CachedDataRoomList::RoomList>();
        cached->push_back(room);
        CachedDataRoomList::Instance().SetListRoomData<CListRoom>(cached);
        auto nodes = std::make_shared<google::protobuf::RepeatedPtrField<RoomNode>>();
        RoomNode& node = *nodes->Add();
        node.set_room_id(12);
        node.set_node_id(1);
        node.set_node_name("node_table");
        node.set_node_type(1);
        rooms.ToGlobal();
        rooms.S2C_OnRoomNodeCfg(nodes);
        ui.Init();
    }
    ~UISubSystemTest() override {
        // Released in the reverse order of set-up, the subsystem before the room manager it was
        // initialised over.
        ui.Release();
        rooms.Release();
    }

    // Plays a successful commit reply whose record carries the given room id, the value compared
    // with the loaded room.
    void CommitOf(uint32_t roomId) {
        auto reply = std::make_shared<SCommitRoom>();
        reply->mutable_room_record()->set_room_id(roomId);
        rooms.S2C_OnCommitResponse(true, reply);
    }
    static std::vector<std::string> CachedWindows() { return Manager().mMemoryWindows.Keys(); }

    GameLayer game;
    FixtureModels models;
    GameplayInfoManager infos;
    RoomManager rooms;
    UISubSystem ui;
};

TEST_F(UISubSystemTest, TheLoginWindowOpensOnceTheResourcesAreReady) {
    ui.OnGameResReady();
    const auto login = Manager().GetUIWindow<UILoginController>("UILogin");
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->mIsOpen);
    EXPECT_EQ(login->uiWindowLayer, UIWindowLayer::None);
}

TEST_F(UISubSystemTest, OnlyACommitOfTheCurrentRoomOpensTheCommitResultPanel) {
    CommitOf(12);
    EXPECT_TRUE(CachedWindows().empty()) << "no room loaded";
    // From here on room 12 is current, so a reply for room 13 must still open nothing and only the
    // second one for 12 opens the panel.
    ASSERT_TRUE(rooms.LoadRoom(12, "", nullptr));
    CommitOf(13);
    EXPECT_TRUE(CachedWindows().empty());
    CommitOf(12);
    const auto panel = Manager().GetUIWindow<RecordingWindow>("UICongratsPanel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->uiWindowLayer, UIWindowLayer::TipsHasGuide);
    EXPECT_TRUE(panel->lastArgs.Empty());
}

TEST_F(UISubSystemTest, ALogoutDuringThePostLoginLoadingLeavesOnlyTheLoginWindow) {
    Open("UITestA", UIWindowLayer::MainTopBar);
    Open("UITestB", UIWindowLayer::MainBottomBar);
    // The login window has been opened and closed before, as after a real login, so the logout has
    // to show it again.
    Open<UILoginController>("UILogin", UIWindowLayer::None)->CloseWindowWithinUIMgr(false);
    // The loading screen is built by hand under the UI root and not opened through the window
    // manager, yet the logout has to remove it too.
    const auto loading = engine::SceneObject::Create("UIGameLoad(Clone)");
    loading->GetTransform()->SetParent(RootTransform(), false);
    loading->AddComponent<UIGameLoadOnLoginOver>();
    UIGameLoadOnLoginOver::instance = loading;

    ui.OnLogout();
    // Destroyed objects leave the scene by the end of a frame, so the reference and the child list
    // are checked after one.
    Frames(1);
    EXPECT_FALSE(loading);
    EXPECT_EQ(CachedWindows(), (std::vector<std::string>{"UILogin"}));
    EXPECT_EQ(ChildOrder(), (std::vector<std::string>{"UILogin(Clone)"}));
    EXPECT_TRUE(Manager().GetUIWindow<UILoginController>("UILogin")->mIsOpen);
}

}  // namespace
