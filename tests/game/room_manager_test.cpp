/*
 * Drives the room manager through loading, placing, hiding, previewing, counting, saving,
 * committing and restoring. A test typically sets what the player owns, loads a room, places items
 * by node id and reads the result from the manager, the temporary-use counts, the hints or the
 * log. Placing an item that the owned units do not cover makes it a preview, and this decides
 * whether a commit passes. The tests that talk to the local server wait with Until for messages
 * and replies, since these need frames to travel.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "RoomTestSupport.h"
#include "game/commands/ServerCMD.h"
#include "game/room/DecoratingRoomManager.h"
#include "game/room/RoomLoadManager.h"
#include "platform/engine/Light.h"
#include "platform/engine/ReflectionProbe.h"

namespace {

using LOADSTATE = RoomLoadingSystem::LOADSTATE;

constexpr float kTolerance = 1e-4f;

using RoomManagerTest = RoomTest;

TEST_F(RoomManagerTest, LoadingARoomFeedsItsBarTakesItsLightsAndPlacesTheCamera) {
    // Listens before the load starts, or the UnLoad state that LoadRoom tells first would be
    // missed.
    const BarListener bar(kRoom);
    int changes = 0;
    room.AddOnRoomChange([&] { ++changes; });
    engine::Ref<engine::SceneObject> loaded;

    ASSERT_TRUE(room.LoadRoom(kRoom, "", [&](engine::Ref<engine::SceneObject> model) { loaded = model; }));
    // No frame has run yet: with these models the callback has its model by the time LoadRoom
    // returns.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(bar.states, (std::vector<LOADSTATE>{LOADSTATE::UnLoad, LOADSTATE::Downing, LOADSTATE::Loading}));
    EXPECT_EQ(changes, 2) << "once for the model loaded, once at the end of the call";
    EXPECT_TRUE(room.IsCurrentRoomReady(true));
    EXPECT_EQ(room.GetCurrentRoomId(), static_cast<uint32_t>(kRoom));
    const glm::vec3 cameraAt = room.GetCamera()->GetTransform()->Position();
    EXPECT_NEAR(cameraAt.y, 1.6f, kTolerance);
    EXPECT_NEAR(cameraAt.z, -3, kTolerance);

    ExpectLoadedThenFinished(bar);

    // Switching off disables the components and leaves them in the model, so they can still be
    // looked up below.
    room.SetCurrentRoomLight(false);
    room.SetCurrentRoomRefectionProbes(false);
    EXPECT_FALSE(loaded->GetComponentInChildren<engine::Light>(true)->Enabled());
    EXPECT_FALSE(loaded->GetComponentInChildren<engine::ReflectionProbe>(true)->Enabled());
}

TEST_F(RoomManagerTest, TheDownloadShareNeverFillsTheBarAndNothingNeededGivesZero) {
    // The model stays unanswered, which lets the test report download progress by hand and keeps
    // the room from becoming ready.
    models.stalled.insert("room_nodes");
    ASSERT_TRUE(Load());
    RoomLoadingSystem& bar = RoomLoadManager::Instance().GetOrAdd(kRoom);
    models.lastProgress(5, 10);
    // Half of the download gives 0.5 * 0.99 = 0.495. A complete one would give 0.99, so the bar
    // cannot fill before the model itself is there.
    EXPECT_NEAR(bar._realValue, 0.495f, 1e-6f);
    // A total of zero must give 0 and not a division by zero.
    models.lastProgress(5, 0);
    EXPECT_EQ(bar._realValue, 0);
    EXPECT_FALSE(room.IsCurrentRoomReady(false));
}

TEST_F(RoomManagerTest, PlacingACarrierShowsItsDependentNodeOnceItsModelHasLoaded) {
    Own({{"100", 1}});
    ASSERT_TRUE(Load());
    // Drops the notifications that loading caused, so the next call returns those of the
    // placements alone.
    NextNotifications();
    room.AddItem(1, kTable);
    // The same item is placed twice within a frame. The changes merge into one set, which also
    // names node 2 because it depends on the table.
    room.AddItem(1, kTable);
    EXPECT_EQ(NextNotifications(), (std::vector<std::set<int32_t>>{{1, 2}}));
    EXPECT_TRUE(NextNotifications().empty()) << "one notification per frame with changes";

    const auto status = room.GetRoomNodeStatus();
    ASSERT_TRUE(status);
    // The filled carrier is no longer shown and points to node 2, which shows now that there is a
    // table to carry it.
    EXPECT_FALSE(status->Find(1)->show);
    EXPECT_EQ(status->Find(1)->followNodeId, 2);
    EXPECT_TRUE(status->Find(2)->show);
    // The table hangs under its bone, lifted half its height toward the node box above the bone.
    const engine::Ref<engine::Transform> holder = Holder(1);
    EXPECT_EQ(holder->Parent()->Name(), "node_table");
    EXPECT_NEAR(holder->LocalPosition().y, 0.3f, kTolerance);
    EXPECT_FALSE(IsPreview(1));
    EXPECT_TRUE(room.CheckCommit());
    EXPECT_EQ(room.GetNodeIdByItemUnitId(room.GetItem(1)->item->GetID()), 1);
    // The flag limits the count to filled nodes: one of the three necessary nodes has an item.
    EXPECT_EQ(room.GetNodeCount(RoomManager::NodeType::NECESSARY, true), 1);
    EXPECT_EQ(room.GetNodeCount(RoomManager::NodeType::NECESSARY, false), 3);
}

TEST_F(RoomManagerTest, AnItemOnADependentNodeHidesWithItsCarrierAndComesBackOnTheNewModel) {
    Own({{"100", 1}});
    ASSERT_TRUE(Load());
    room.AddItem(1, kTable);
    // The bag holds no vase, so this one is a preview and blocks the commit.
    room.AddItem(2, kVase);
    EXPECT_TRUE(IsPreview(2));
    EXPECT_FALSE(room.CheckCommit());
    EXPECT_EQ(Holder(2)->Parent()->Name(), "table_top");

    // Removing the carrier does not remove what stands on it. The vase keeps its entry and is
    // parked, inactive, under the hide node.
    room.RemoveItem(1);
    // This pointer is read again after the table returns, so hiding and showing have to work on
    // the same entry and not on a new one.
    RoomManager::ItemData* vase = room.GetItem(2);
    ASSERT_NE(vase, nullptr);
    EXPECT_TRUE(vase->hideWithoutParent);
    EXPECT_EQ(Holder(2)->Parent()->Name(), "HideNode");
    EXPECT_FALSE(Holder(2)->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(IsPreview(2)) << "hiding keeps the preview";

    room.AddItem(1, kTable);
    EXPECT_FALSE(vase->hideWithoutParent);
    // Compared with the skeleton of the newly placed table, because a bone of the removed one
    // would not do.
    EXPECT_EQ(Holder(2)->Parent(), room.GetItem(1)->item->Skeleton->GetBone("table_top"));
    EXPECT_TRUE(Holder(2)->GetSceneObject()->ActiveSelf());

    // Gaining a vase turns the standing preview into a placement without placing it again.
    Own({{"100", 1}, {"200", 1}});
    EXPECT_FALSE(IsPreview(2));
    EXPECT_TRUE(room.CheckCommit());
}

TEST_F(RoomManagerTest, HidingStillWorksInTheNextRoom) {
    Own({{"100", 1}});
    ASSERT_TRUE(Load());
    room.AddItem(1, kTable);
    room.AddItem(2, kVase);
    // The next room a frame later: the unloaded model's objects are gone by then.
    room.UnloadCurrentRoom();
    Frames(1);
    ASSERT_TRUE(Load(kSecondRoom));
    Frames(2);
    EXPECT_EQ(room.GetItem(2), nullptr) << "unloading clears the placements";

    room.AddItem(1, kTable);
    room.AddItem(2, kVase);
    // Hiding a second time, after the first room's model is gone, shows that the hide node does
    // not depend on that model.
    room.RemoveItem(1);
    Frames(2);
    const engine::Ref<engine::Transform> hidden = Holder(2);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->Parent()->Name(), "HideNode");
    room.AddItem(1, kTable);
    EXPECT_EQ(Holder(2)->Parent()->Name(), "table_top");
}

TEST_F(RoomManagerTest, AModelThatNeverAnswersIsRemovedAfterTenSecondsWithTheHint) {
    ASSERT_TRUE(Load());
    models.stalled.insert("item_vase");
    room.AddItem(3, kVase);
    // One placement still loading is enough to make the room not ready.
    EXPECT_FALSE(room.IsCurrentRoomReady(true));
    // Nine seconds are within the limit and the item stays. Two more make eleven, and the item
    // goes with one hint.
    Frames(9, 1.0f);
    EXPECT_NE(room.GetItem(3), nullptr);
    Frames(2, 1.0f);
    EXPECT_EQ(room.GetItem(3), nullptr);
    EXPECT_EQ(UISeam::Recorder().Hints(), std::vector<std::string>{"&key.UI_NTWORKOVERTIME_Content"});
}

TEST_F(RoomManagerTest, ARemovedLoadingPlacementTakesItsTimeOutAlong) {
    ASSERT_TRUE(Load());
    models.stalled.insert("item_vase");
    room.AddItem(3, kVase);
    // The removed placement had used up six of its ten seconds.
    Frames(6, 1.0f);
    room.RemoveItem(3);
    room.AddItem(3, kVase);
    // Twelve seconds have passed since the first placement but six since the second, so a time-out
    // left over from the first would remove the wrong item here.
    Frames(6, 1.0f);
    EXPECT_NE(room.GetItem(3), nullptr) << "the new placement is judged by its own ten seconds";
    // This brings the second placement to eleven seconds. The single hint below shows that the
    // first one's time-out did not fire too.
    Frames(5, 1.0f);
    EXPECT_EQ(room.GetItem(3), nullptr);
    EXPECT_EQ(UISeam::Recorder().Hints().size(), 1u);
}

TEST_F(RoomManagerTest, ThePushedItemKeepsClearOfItsMaster) {
    Own({{"100", 1}, {"200", 1}});
    ASSERT_TRUE(Load());
    room.AddItem(3, kVase);
    // Taken before the table exists, as the place the vase has to return to once the table is
    // removed.
    const float alone = Holder(3)->Position().x;
    room.AddItem(1, kTable);
    // The table's face is at x 0.5; the vase's nearest corner ends 0.05 in front of it.
    EXPECT_NEAR(Holder(3)->Position().x - 0.1f, 0.55f, kTolerance);
    room.RemoveItem(1);
    EXPECT_NEAR(Holder(3)->Position().x, alone, kTolerance) << "without its master it returns to its place";
}

// Previews.

TEST_F(RoomManagerTest, AFreedUnitTurnsThePreviewItCoversIntoAPlacement) {
    // One unit for two tables: node 1 takes it, and node 4 becomes the preview.
    Own({{"100", 1}});
    ASSERT_TRUE(Load());
    room.AddItem(1, kTable);
    room.AddItem(4, kTable);
    EXPECT_FALSE(IsPreview(1));
    EXPECT_TRUE(IsPreview(4));
    EXPECT_EQ(room.GetNodeIdWhereNotBuyItemOnIt(kTable), 4);
    // The used count includes previews, so it is 2 although one table is owned.
    EXPECT_EQ(room.GetCurrentRoomItemUsedCount(kTable), 2u);
    // The unit freed on node 1 passes to node 4 at once, with no further placing.
    room.RemoveItem(1);
    EXPECT_FALSE(IsPreview(4));
    EXPECT_TRUE(room.CheckCommit());
}

TEST_F(RoomManagerTest, AtMaxPreviewTheOldestPreviewsNodeEmpties) {
    // Nothing is owned, so each item placed below is a preview.
    ASSERT_TRUE(Load());
    room.AddItem(3, kVase);
    room.AddItem(4, kTable);
    room.AddItem(5, kTable);
    ASSERT_TRUE(room.ItemNotBuy());
    EXPECT_EQ(room.ItemNotBuy()->size(), 3u);
    // A fourth preview exceeds the limit of three, and node 3, the oldest, is emptied to make
    // room.
    room.AddItem(1, kVase);
    EXPECT_EQ(room.GetItem(3), nullptr);
    // The vase on node 3 gave its use back and the one on node 1 took one, which leaves a count of
    // 1.
    EXPECT_EQ(TempUseItemData::Instance().GetCount(kVase), 1);
    ASSERT_EQ(room.ItemNotBuy()->size(), 3u);
    // The list runs from oldest to newest, so the latest preview is at its back.
    EXPECT_EQ(room.ItemNotBuy()->back()->nodeId, 1);
}

TEST_F(RoomManagerTest, AnOwnedItemReplacingAPreviewEndsIt) {
    Own({{"100", 1}});
    ASSERT_TRUE(Load());
    room.AddItem(3, kVase);
    // Replacing has to end the old preview fully: it leaves the list and gives back its temporary
    // use.
    room.AddItem(3, kTable);
    EXPECT_TRUE(room.ItemNotBuy()->empty());
    EXPECT_EQ(TempUseItemData::Instance().GetCount(kVase), 0);
    EXPECT_TRUE(room.CheckCommit());
}

TEST_F(RoomManagerTest, AnAdvertPlacementReleasesItsTemporaryUseOnce) {
    ASSERT_TRUE(Load());
    room.AddItem(3, kVase);
    room.AddItem(4, kVase);
    room.SetItemGotByAds(3);
    // The two vases count 2. The first call lowers that to 1, and the repeated call must not lower
    // it again.
    room.SetItemGotByAds(3);
    EXPECT_EQ(TempUseItemData::Instance().GetCount(kVase), 1);
    EXPECT_FALSE(IsPreview(3));
    // The advert placement gave its use back when it was marked, so removing it must not take away
    // the one that node 4 still holds.
    room.RemoveItem(3);
    EXPECT_EQ(TempUseItemData::Instance().GetCount(kVase), 1);
    room.SetItemGotByAds(4);
    EXPECT_TRUE(room.CheckCommit()) << "advert placements are not counted";
}

TEST_F(RoomManagerTest, TheFirstTutorialRoomCountsNothing) {
    ASSERT_TRUE(Load(kGuideRoom));
    room.AddItem(1, kVase);
    EXPECT_EQ(TempUseItemData::Instance().GetCount(kVase), 0);
    // The list is null here and not empty, so callers have to test it before use.
    EXPECT_EQ(room.ItemNotBuy(), nullptr);
}

TEST_F(RoomManagerTest, RecountingTheTemporaryUsesCountsAsPlacingCounted) {
    ASSERT_TRUE(Load());
    room.AddItem(1, kTable);
    room.AddItem(4, kTable);
    room.AddItem(3, kVase);
    room.SetItemGotByAds(3);
    // Clears the counts while the placements stay, so the recount has to rebuild them from the
    // placements: two tables, and no vase because it came from an advert.
    TempUseItemData::Instance().Reset();
    room.RecountTempUse();
    EXPECT_EQ(TempUseItemData::Instance().GetCount(kTable), 2);
    EXPECT_EQ(TempUseItemData::Instance().GetCount(kVase), 0) << "an advert placement draws on no unit";

    ASSERT_TRUE(Load(kGuideRoom));
    // The tutorial room does have a placement, yet the recount gives zero, as placing there does.
    room.AddItem(1, kVase);
    room.RecountTempUse();
    EXPECT_EQ(TempUseItemData::Instance().GetCount(kTable), 0);
    EXPECT_EQ(TempUseItemData::Instance().GetCount(kVase), 0);
}

TEST_F(RoomManagerTest, TwoPlacementsOfAnItemOwnedOnceFailTheCheck) {
    Own({{"100", 1}});
    ASSERT_TRUE(Load());
    room.AddItem(1, kTable);
    room.AddItem(4, kTable);
    // Advert placements need no unit, so the one owned table on node 1 is enough for the check.
    room.SetItemGotByAds(4);
    EXPECT_TRUE(room.CheckCommit());
    room.AddItem(5, kTable);
    room.SetItemGotByAds(5);
    // Placing anew on node 4 drops its advert mark, so it needs a unit again. Node 5 keeps its
    // mark.
    room.RemoveItem(4);
    room.AddItem(4, kTable);
    // Two units cover nodes 1 and 4, while node 5 is left out of the count.
    Own({{"100", 2}});
    EXPECT_TRUE(room.CheckCommit());
    // With one unit gone, two counted uses stand against one table, which are the numbers in the
    // logged message.
    Own({{"100", 1}});
    EXPECT_FALSE(room.CheckCommit());
    EXPECT_TRUE(CapturedLog().Contains("RoomManager.CheckCommit failed, item[100] not enough, current count: 1, use count : 2"));
}

TEST_F(RoomManagerTest, AnItemTheCatalogueLacksIsRefusedAndTheNodeKeepsItsItem) {
    Own({{"100", 1}});
    ASSERT_TRUE(Load());
    room.AddItem(1, kTable);
    // The refusal has to come before the node is cleared, or the table would be lost.
    room.AddItem(1, 999);
    ASSERT_NE(room.GetItem(1), nullptr);
    EXPECT_EQ(room.GetItem(1)->itemTId, kTable);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "AddItem, no item(999)"));
    // The refused item must not be left behind as still loading, or the room would never be ready
    // again.
    EXPECT_TRUE(room.IsCurrentRoomReady(true));
}

TEST_F(RoomManagerTest, RemovingAnEmptyNodeStillNotifies) {
    ASSERT_TRUE(Load());
    NextNotifications();
    room.RemoveItem(4);
    // One notification with an empty set, which is not the same as no notification.
    EXPECT_EQ(NextNotifications(), (std::vector<std::set<int32_t>>{{}}));
}

// Node configuration.

TEST_F(RoomManagerTest, ARepeatedNodeIdKeepsTheFirst) {
    // Three rows but two ids: the later row for id 1 is dropped and does not overwrite the name.
    room.S2C_OnRoomNodeCfg(Nodes(77, {{1, "first"}, {2, "second"}, {1, "again"}}));
    const RoomManager::NodeCfgMap* nodes = room.GetRoomNodes(77);
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(nodes->size(), 2u);
    EXPECT_EQ((*nodes->Find(1))->node_name(), "first");
    EXPECT_EQ(room.GetRoomNodes(78), nullptr);
}

TEST_F(RoomManagerTest, ARoomWithoutConfigurationOrRecordIsNotLoaded) {
    // The room has a record but no node configuration, so the load fails at the missing nodes.
    auto rooms = std::make_shared<CachedDataRoomList::RoomList>();
    rooms->push_back(RoomRecord(88));
    CachedDataRoomList::Instance().SetListRoomData(rooms);
    int recalls = 0;
    bool gotNull = false;
    EXPECT_FALSE(room.LoadRoom(88, "", [&](engine::Ref<engine::SceneObject> model) {
        ++recalls;
        gotNull = !model;
    }));
    EXPECT_EQ(recalls, 1);
    EXPECT_TRUE(gotNull);
    // An empty callback has to be accepted on the failing path as well.
    EXPECT_FALSE(room.LoadRoom(88, "", {}));
    // Each of the two refused loads asks the server for the nodes of the room.
    ASSERT_TRUE(Until([&] { return Received<CRoomNode>().size() == 2; }));
    EXPECT_EQ(Received<CRoomNode>()[1].room_id(), 88u);
    EXPECT_EQ(room.GetRoomNodeCfg(1), nullptr);
    EXPECT_TRUE(CapturedLog().Contains("GetRoomNodeCfg, no room loaded"));

    ASSERT_TRUE(Load());
    // Here even the record is missing. The callback is not called, unlike above, and the room
    // loaded before is gone, so the current id is 0.
    EXPECT_FALSE(room.LoadRoom(99999, "", [&](engine::Ref<engine::SceneObject>) { ++recalls; }));
    EXPECT_EQ(recalls, 1);
    EXPECT_EQ(room.GetCurrentRoomId(), 0u);
    EXPECT_TRUE(CapturedLog().Contains("LoadRoom fail, id = 99999"));
}

TEST_F(RoomManagerTest, ACycleOfCarrierNodesGivesNoPosition) {
    auto rooms = std::make_shared<CachedDataRoomList::RoomList>();
    rooms->push_back(RoomRecord(66));
    CachedDataRoomList::Instance().SetListRoomData(rooms);
    // The third value names the carrier: nodes 1 and 2 carry each other, and node 3 carries
    // itself. Following carriers without noticing a repeat would never end.
    room.S2C_OnRoomNodeCfg(Nodes(66, {{1, "a", 2}, {2, "b", 1}, {3, "c", 3}}));
    ASSERT_TRUE(Load(66));
    EXPECT_FALSE(room._GetNodeTransform(1));
    EXPECT_FALSE(room._GetNodeTransform(3));
    // Without a transform the screen position falls back to zero.
    EXPECT_EQ(room.GetRoomNodeScreenPos(1), glm::vec3(0, 0, 0));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "cycle"));
}

TEST_F(RoomManagerTest, AMalformedCameraTextPutsTheCameraAtOneOneOne) {
    auto rooms = std::make_shared<CachedDataRoomList::RoomList>();
    rooms->push_back(RoomRecord(55, "not a camera"));
    CachedDataRoomList::Instance().SetListRoomData(rooms);
    FileNodes(55);
    // Unreadable camera text does not stop the load. The camera gets a fixed position and no
    // rotation instead.
    ASSERT_TRUE(Load(55));
    const engine::Ref<engine::Transform> camera = room.GetCamera()->GetTransform();
    EXPECT_EQ(camera->Position(), glm::vec3(1, 1, 1));
    EXPECT_EQ(camera->Rotation(), glm::quat(1, 0, 0, 0));
}

// Values.

TEST_F(RoomManagerTest, TheRoomValueCountsCashInGemsAndOtherCurrenciesAsNothing) {
    ASSERT_TRUE(Load());
    EXPECT_EQ(room.GetCurrentRoomValue(true), 0u);
    room.AddItem(1, kTable);
    room.AddItem(3, kVase);
    EXPECT_EQ(room.GetCurrentRoomValue(true), 100u);
    EXPECT_EQ(room.GetCurrentRoomValue(false), 0u);
    EXPECT_EQ(room.GetRoomValue(kRoom, true), 100u);
    // A room with no placements has the value 0, even while another room is loaded.
    EXPECT_EQ(room.GetRoomValue(kSecondRoom, true), 0u);
    EXPECT_EQ(room.GetAllItemValues(), 57u);
}

TEST_F(RoomManagerTest, ACommitReplyIsKeptCountedAndToldOnlyOnSuccess) {
    int commits = 0;
    room.AddOnRoomCommit([&] { ++commits; });
    // A failed reply comes as null, so the failing path must not read it. It shows the hint and
    // keeps no record.
    room.S2C_OnCommitResponse(false, nullptr);
    EXPECT_EQ(room.GetLastCommitRoomRecord(), nullptr);
    EXPECT_EQ(UISeam::Recorder().Hints(), std::vector<std::string>{"&key.UI_ROOMDECO_TASKSUBMIT_FAILED_Content"});

    auto reply = std::make_shared<SCommitRoom>();
    reply->mutable_room_record()->set_room_id(kRoom);
    room.S2C_OnCommitResponse(true, reply);
    // The listener was added before the failed reply, so a count of 1 shows that the failure was
    // not told.
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(room.GetClientTodayCommitRoomCount(), 1u);
    ASSERT_NE(room.GetLastCommitRoomRecord(), nullptr);
    EXPECT_EQ(room.GetLastCommitRoomRecord()->room_id(), static_cast<uint32_t>(kRoom));
}

// Save and commit against the local server, where rooms 12 and 13 are live and the bag is the server's.
class RoomCommitTest : public RoomManagerTest {
protected:
    int commits = 0;
    engine::EventToken commitToken = room.AddOnRoomCommit([this] { ++commits; });
};

TEST_F(RoomCommitTest, ACommitSendsEveryRowAndTellsOnceWithTheNewRecord) {
    ServerBag({{"100", 1}, {"200", 1}});
    // The server checks a commit against the room's nodes: it is given those this test files.
    std::vector<RoomNode> nodes(2);
    for (uint32_t id = 1; id <= 2; ++id) {
        nodes[id - 1].set_node_id(id);
        nodes[id - 1].set_room_id(static_cast<uint32_t>(kRoom));
    }
    Server().Rooms().AddLiveRoom(player, *localserver::GameFixture::FindRoom(static_cast<uint32_t>(kRoom)), nodes);
    ASSERT_TRUE(Load());
    room.AddItem(1, kTable);
    room.AddItem(2, kVase);
    std::vector<bool> recalls;
    room.C2S_Commit("act", 3, [&](bool success) { recalls.push_back(success); });
    // The waiting overlay opens with the call itself, before any frame runs, and is closed again
    // once the reply has been handled.
    ASSERT_NE(UISeam::Recorder().CurrentWaiting(), nullptr);
    ASSERT_TRUE(Until([&] { return commits == 1; }));
    EXPECT_EQ(recalls, std::vector<bool>{true});
    const std::vector<CCommitRoom> sent = Received<CCommitRoom>();
    ASSERT_EQ(sent.size(), 1u);
    // One row for each filled node, in the order of placing.
    ASSERT_EQ(sent[0].room_data().room_items_size(), 2);
    EXPECT_EQ(sent[0].room_data().room_items(0).node_id(), 1u);
    EXPECT_EQ(sent[0].room_data().room_items(1).item_id(), static_cast<uint32_t>(kVase));
    EXPECT_EQ(sent[0].piggy_collect(), 3u);
    EXPECT_EQ(sent[0].activity_id(), "act");
    ASSERT_NE(room.GetLastCommitRoomRecord(), nullptr);
    EXPECT_EQ(room.GetLastCommitRoomRecord()->room_id(), static_cast<uint32_t>(kRoom));
    EXPECT_EQ(room.GetClientTodayCommitRoomCount(), 1u);
    EXPECT_EQ(UISeam::Recorder().CurrentWaiting(), nullptr);
}

TEST_F(RoomCommitTest, ALocalRefusalSendsNothingAndLeavesNoOverlay) {
    ServerBag({{"100", 1}});
    ASSERT_TRUE(Load());
    room.AddItem(1, kTable);
    // The vase is not in the bag, so the manager's own check refuses the commit before anything is
    // sent.
    room.AddItem(2, kVase);
    room.C2S_Commit("", 0, {});
    // Gives a message sent by mistake time to arrive before the test states that there is none.
    Frames(5);
    EXPECT_TRUE(Received<CCommitRoom>().empty());
    EXPECT_EQ(UISeam::Recorder().WaitingRequests(), 0);
    EXPECT_EQ(UISeam::Recorder().Hints(), std::vector<std::string>{"&key.UI_ROOMDECO_TASKSUBMIT_FAILED_Content"});
}

TEST_F(RoomCommitTest, AServerFailureShowsTheHintAndChangesNothing) {
    ServerBag({{"100", 1}});
    // The owned table passes the local check, so the failure comes from the server alone.
    Server().Script("CCommitRoom", {.errnoCode = 32});
    ASSERT_TRUE(Load());
    room.AddItem(1, kTable);
    bool answered = false;
    // Set by a failure and not by any answer, so a reported success would leave the wait below to
    // fail.
    room.C2S_Commit("", 0, [&](bool success) { answered = !success; });
    ASSERT_TRUE(Until([&] { return answered; }));
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(room.GetLastCommitRoomRecord(), nullptr);
    EXPECT_EQ(room.GetClientTodayCommitRoomCount(), 0u);
    EXPECT_EQ(UISeam::Recorder().Hints(), std::vector<std::string>{"&key.UI_ROOMDECO_TASKSUBMIT_FAILED_Content"});
    // The placements survive a failed commit, so the player can try again.
    EXPECT_NE(room.GetItem(1), nullptr);
}

TEST_F(RoomCommitTest, TheFirstTutorialRoomCommitsUnchecked) {
    ASSERT_TRUE(Load(kGuideRoom));
    // The vase is not owned and would fail the check in an ordinary room. Here it goes out, in a
    // message type of its own.
    room.AddItem(1, kVase);
    room.C2S_Commit("", 0, {});
    ASSERT_TRUE(Until([&] { return Received<CCommitNewPlayerRoom>().size() == 1; }));
    EXPECT_EQ(Received<CCommitNewPlayerRoom>()[0].room_data().room_items(0).item_id(), static_cast<uint32_t>(kVase));
}

TEST_F(RoomCommitTest, SavingSendsThePlacementsAndNothingWhenEmpty) {
    ASSERT_TRUE(Load());
    // The room is still empty and the server keeps nothing of it, so this save sends no message.
    room.C2S_Save();
    room.AddItem(3, kVase);
    room.C2S_Save();
    ASSERT_TRUE(Until([&] { return Received<CSaveRoom>().size() == 1; }));
    // Leaves time for a surplus save to arrive before the messages are counted.
    Frames(3);
    const std::vector<CSaveRoom> sent = Received<CSaveRoom>();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].room_data().room_items_size(), 1);
    EXPECT_EQ(sent[0].room_data().room_items(0).node_id(), 3u);
}

TEST_F(RoomCommitTest, AnEmptiedRoomIsSavedEmptyOnlyWhileTheServerKeepsAPlacementOfIt) {
    // The saves are made back to back: they reach the server in the order they were made.
    ASSERT_TRUE(Load());
    // Of these four saves the first sends nothing, the second sends the vase, the third sends an
    // empty room to clear it, and the fourth sends nothing because the server already keeps it
    // empty.
    room.C2S_Save();
    room.AddItem(3, kVase);
    room.C2S_Save();
    room.RemoveItem(3);
    room.C2S_Save();
    room.C2S_Save();
    // A restored placement, emptied, is saved empty too.
    FileRecord(kRoom, {{3, kVase}});
    ASSERT_TRUE(Load());
    // Restoring counts as the server keeping a placement, so emptying the room afterwards has to
    // send the third message.
    room.RestoreSavedRoom();
    room.RemoveItem(3);
    room.C2S_Save();
    ASSERT_TRUE(Until([&] { return Received<CSaveRoom>().size() == 3; }));
    Frames(3);
    const std::vector<CSaveRoom> sent = Received<CSaveRoom>();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].room_data().room_items_size(), 1);
    EXPECT_EQ(sent[1].room_data().room_items_size(), 0);
    EXPECT_EQ(sent[2].room_data().room_items_size(), 0);
}

TEST_F(RoomCommitTest, ASavedPlacementComesBackFromTheServerItsUnboughtItemsAsPreviews) {
    // One table is owned, so of the two placed below, node 4 holds a preview both before and after
    // the restore.
    Own({{"100", 1}});
    ASSERT_TRUE(Load());
    room.AddItem(1, kTable);
    room.AddItem(4, kTable);
    room.AddItem(3, kVase);
    room.SetItemGotByAds(3);
    room.C2S_Save();
    ASSERT_TRUE(Until([&] { return Received<CSaveRoom>().size() == 1; }));
    // Going to another room and back clears the placements, so what stands there later can only
    // come from the record.
    ASSERT_TRUE(Load(kSecondRoom));
    ASSERT_TRUE(Load());
    std::optional<bool> found;
    room.C2S_GetRoomRecord(kRoom, [&](bool success) { found = success; });
    // The record has to be there before restoring, which reads what is already filed.
    ASSERT_TRUE(Until([&] { return found.has_value(); }));
    EXPECT_TRUE(*found);
    room.RestoreSavedRoom();
    // A second restore must change nothing: neither the placements nor the temporary uses may
    // double.
    room.RestoreSavedRoom();

    // The advert's placement comes back without its advert, unbought.
    EXPECT_EQ(Placed(), (std::vector<std::pair<int32_t, int32_t>>{{1, kTable}, {4, kTable}, {3, kVase}}));
    EXPECT_FALSE(IsPreview(1));
    EXPECT_TRUE(IsPreview(4));
    EXPECT_TRUE(IsPreview(3));
    ASSERT_TRUE(room.GetItem(3));
    EXPECT_FALSE(room.GetItem(3)->isFromAds);
    // The table covered by the owned unit counts as a use too, so both tables are included.
    EXPECT_EQ(TempUseItemData::Instance().GetCount(kTable), 2);
    EXPECT_EQ(TempUseItemData::Instance().GetCount(kVase), 1);
}

TEST_F(RoomCommitTest, AskingForTheRecordDropsAnOlderOneWhenTheServerKeepsNone) {
    // Files an older record that the server knows nothing of. The server's answer has to replace
    // it even though it brings no record.
    FileRecord(kRoom, {{3, kVase}});
    ASSERT_TRUE(Load());
    std::optional<bool> found;
    room.C2S_GetRoomRecord(kRoom, [&](bool success) { found = success; });
    // Waits for an answer of either kind, as the outcome itself is not checked here.
    ASSERT_TRUE(Until([&] { return found.has_value(); }));
    room.RestoreSavedRoom();
    EXPECT_TRUE(Placed().empty());
}

TEST_F(RoomManagerTest, AStoredRecordKeepsItsNewestPreviewsAndNoTutorialRoomTakesOne) {
    // Nothing is owned, so replaying these rows in order makes four previews. The fourth, on node
    // 1, pushes out node 3, the oldest.
    const std::vector<std::pair<int32_t, int32_t>> saved{{3, kVase}, {4, kTable}, {5, kTable}, {1, kVase}};
    FileRecord(kRoom, saved);
    // The tutorial room gets a record as well, so its staying empty below is a refusal and not a
    // lack of data.
    FileRecord(kGuideRoom, saved);
    ASSERT_TRUE(Load());
    room.RestoreSavedRoom();
    EXPECT_EQ(Placed(), (std::vector<std::pair<int32_t, int32_t>>{{4, kTable}, {5, kTable}, {1, kVase}}))
        << "beyond the preview limit the oldest preview's node empties, as in placing";
    ASSERT_TRUE(room.ItemNotBuy());
    EXPECT_EQ(room.ItemNotBuy()->size(), 3u);

    ASSERT_TRUE(Load(kGuideRoom));
    room.RestoreSavedRoom();
    EXPECT_TRUE(Placed().empty());
}

TEST_F(RoomManagerTest, UncommittedRecordsAreFiledByRoomAndBuiltFromPlacements) {
    auto reply = std::make_shared<SGetRoomRecord>();
    reply->mutable_room_record()->set_room_id(kRoom);
    auto* row = reply->mutable_room_record()->add_room_items();
    row->set_node_id(2);
    row->set_item_id(kVase);
    DecoratingRoomManager::Instance().OnGetRoomRecord(reply);
    // A reply without a room record must be taken without harming the record filed just before.
    DecoratingRoomManager::Instance().OnGetRoomRecord(std::make_shared<SGetRoomRecord>());
    const DecoratingRoomManager::Record* record = DecoratingRoomManager::Instance().GetRecord(kRoom);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->nodeItems);
    EXPECT_EQ(*record->nodeItems, (std::vector<DecoratingRoomManager::RecordItem>{{2, kVase}}));

    ASSERT_TRUE(Load());
    // With no placements the list is null and not empty, so readers have to test it first.
    EXPECT_FALSE(DecoratingRoomManager::Record(kRoom, room._CurRoomNodeItem()).nodeItems);
    room.AddItem(3, kVase);
    const DecoratingRoomManager::Record placed(kRoom, room._CurRoomNodeItem());
    EXPECT_EQ(*placed.nodeItems, (std::vector<DecoratingRoomManager::RecordItem>{{3, kVase}}));
}

}  // namespace
