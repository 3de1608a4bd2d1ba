#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "DecoratingScreenFixture.h"
#include "game/room/RoomLoadManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui/lobby/UILobbyTopController.h"

namespace {

using Page = UIRoomDetailedMsgPageController;
using Placement = std::pair<int32_t, int32_t>;

// Held server replies wait until it opens, a minute at most.
class ReplyGate {
public:
    void Open() {
        {
            std::lock_guard lock(_mutex);
            _open = true;
        }
        _opened.notify_all();
    }
    void Wait() {
        std::unique_lock lock(_mutex);
        _opened.wait_for(lock, std::chrono::minutes(1), [this] { return _open; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _opened;
    bool _open = false;
};

// The decorating screen as the player reaches it: from the room page's enter button, with the lobby's
// top bar and its back button over it, every tap at a point through the hit test; against the server,
// which keeps the saved placements.
class RoomReturnTest : public DecoratingScreenTest {
protected:
    RoomReturnTest() {
        // Room 12 as the server lists it, a plain room: the live list counts no time down for it, so
        // showing its cell does not drop it.
        CachedDataRoomList::Instance().GetRoomData(kRoom)->set_room_act_type("0");
        // The loading bars live for the run: a bar an earlier test left loading would hide the page's
        // enter button.
        RoomLoadManager::Instance().DicRoomLoadingSystem.clear();
        UILobbyTopController::InstallHooks();
        OpenLobbyBars(UILobbyBottomController::LOBBYBOTTOMCHILD::LobbyUI);
    }
    ~RoomReturnTest() override {
        replyGate->Open();
        UILobbyTopController::UninstallHooks();
    }

    // Taps the control at a point of its rectangle where the hit test finds it on top.
    static void TapOn(const engine::Ref<engine::SceneObject>& control) {
        ASSERT_TRUE(control && control->ActiveInHierarchy());
        for (const glm::vec2& point : ScreenPointsIn(*engine::RectTransform::Of(control), 4)) {
            const auto hits = engine::EventSystem::RaycastAll(point);
            if (hits.empty() || !hits.front().object->GetTransform()->IsChildOf(*control->GetTransform())) continue;
            ASSERT_TRUE(engine::EventSystem::Click(point));
            return;
        }
        FAIL() << control->Name() << " takes no tap anywhere";
    }

    // Enters the room through its page and waits until the decorating screen is open over it.
    void EnterByThePage(uint32_t roomId) {
        TapGoOnThePage(roomId);
        AwaitTheScreen();
    }
    void TapGoOnThePage(uint32_t roomId) {
        // The room list's cell made the room's loading bar.
        RoomLoadManager::Instance().GetOrAdd(roomId);
        Page::ShowRoomDetailMsgUI(roomId, Page::ShowType::EnterRoom);
        const auto page = Manager().GetOpenedWindow<Page>();
        ASSERT_TRUE(page);
        TapOn(page->BtnGo);
    }
    void AwaitTheScreen() {
        ASSERT_TRUE(PlayUntil([&] {
            screen = Manager().GetOpenedWindow<UIInHomeBottomController>();
            return screen && screen->mIsOpen && room.IsCurrentRoomReady(true);
        }));
        Settle();
    }
    // Enters the room through its page with the server's answer about its saved placement held until the
    // room has loaded and its loading bar has finished.
    void EnterWithTheRecordLate(uint32_t roomId) {
        session.Transport().OnPost(
            localserver::LocalGameServer::PathOf("CGetRoomRecord"),
            [gate = replyGate, &server = session.Server()](const testsupport::RecordedRequest& request) {
                gate->Wait();
                localserver::ServerReply reply = server.Handle({request.path, request.headers, request.body});
                return testsupport::LoopbackReply{reply.status, std::move(reply.headers),
                                                  std::move(reply.body)};
            });
        RoomLoadingSystem& bar = RoomLoadManager::Instance().GetOrAdd(roomId);
        bool loaded = false;
        const auto token = bar.LoadFinish.Add([&loaded] { loaded = true; });
        TapGoOnThePage(roomId);
        const bool finished = PlayUntil([&] { return loaded; });
        bar.LoadFinish.Remove(token);
        ASSERT_TRUE(finished);
        Frames(3);
        ASSERT_FALSE(Manager().GetOpenedWindow<UIInHomeBottomController>())
            << "the page waits for the answer";
        replyGate->Open();
        AwaitTheScreen();
    }
    // Taps the node's bubble, then the item's cell in the picker.
    void PlaceByTheScreen(int32_t nodeId, int32_t itemId) {
        ASSERT_TRUE(screen && screen->_bubbles.Find(nodeId)) << nodeId;
        TapOn(BubbleOf(nodeId).Button()->GetSceneObject());
        Frames(1);
        SetChangeShopOrBag& picker = *screen->_setChangeShopOrBag;
        std::shared_ptr<ItemBase> cell = picker.itemListInHomeBag->GetItemBaseByGoodsId(itemId);
        if (!cell) cell = picker.itemListInHomeShop->GetItemBaseByGoodsId(itemId);
        ASSERT_TRUE(cell) << itemId;
        // The cell may lie scrolled out of the picker's view: it takes the click as a tap on it would.
        ASSERT_TRUE(engine::EventSystem::Click(cell->_btnBg->GetSceneObject()));
        ASSERT_TRUE(PlayUntil([&] { return room.IsCurrentRoomReady(true); }));
        Settle();
    }
    // Taps the item on the node twice through the room picture.
    void RemoveByTheScreen(int32_t nodeId) {
        for (int tap = 0; tap < 2; ++tap) {
            engine::EventSystem::Click(glm::vec2(room.GetRoomNodeScreenPos(nodeId)));
            Frames(1);
        }
        ASSERT_EQ(room.GetItem(nodeId), nullptr);
        Settle();
    }
    // Taps the top bar's back button; waits for the save when one goes out (`saves`: a room left
    // empty that the server keeps no placement of sends none).
    void Back(bool saves = true) {
        const size_t before = session.Received<CSaveRoom>().size();
        const auto top = Manager().GetOpenedWindow<UILobbyTopController>();
        ASSERT_TRUE(top);
        TapOn(top->BtnBack);
        Frames(1);
        ASSERT_FALSE(screen);
        if (saves) EXPECT_TRUE(PlayUntil([&] { return session.Received<CSaveRoom>().size() > before; }));
    }
    // As a new start of the client against the same server: the windows gone, no room loaded, no
    // temporary use, new loading bars, the lobby shown.
    void Restart() {
        Manager().ClearAllWindows();
        Frames(1);
        room.UnloadCurrentRoom();
        TempUseItemData::Instance().Reset();
        RoomLoadManager::Instance().DicRoomLoadingSystem.clear();
        OpenLobbyBars(UILobbyBottomController::LOBBYBOTTOMCHILD::LobbyUI);
    }

    std::vector<Placement> Placed() {
        std::vector<Placement> placed;
        for (const auto& [node, record] : room._CurRoomNodeItem()) placed.emplace_back(node, record->itemTId);
        return placed;
    }
    bool IsPreview(int32_t nodeId) const {
        const RoomManager::ItemData* record = room.GetItem(nodeId);
        return record && room.NotBuyItem(*record);
    }
    size_t PlacementReports() const {
        const std::vector<std::string> events = GameEvents();
        return static_cast<size_t>(
            std::count(events.begin(), events.end(), "GAME_EVENT_FUNNEL_ROOM2_SELECT_DECOR_1 GAME_POSITION_NONE"));
    }

    std::shared_ptr<ReplyGate> replyGate = std::make_shared<ReplyGate>();
};

enum class Road { BackThenRestart, AnotherRoomBetween, EmptiedThenRestart };

struct ReturnCase {
    const char* name;
    Road road;
    bool placementComesBack;
    // The answer about the saved placement comes only after the room has loaded, at the last entry.
    bool recordLate = false;
};

class SavedPlacementTest : public RoomReturnTest, public ::testing::WithParamInterface<ReturnCase> {};

// A owned once goes on the left node, F (not owned) on the right one, and the room is left by the back
// button; then the case's road, and the room is entered again.
TEST_P(SavedPlacementTest, TheRoomComesBackAsItWasLeft) {
    EnterByThePage(kDecoRoom);
    PlaceByTheScreen(kLeftNode, kA);
    PlaceByTheScreen(kRightNode, kF);
    Back();
    switch (GetParam().road) {
        case Road::BackThenRestart:
            Restart();
            break;
        case Road::AnotherRoomBetween:
            EnterByThePage(kRoom);
            Back(false);
            break;
        case Road::EmptiedThenRestart:
            EnterByThePage(kDecoRoom);
            RemoveByTheScreen(kLeftNode);
            RemoveByTheScreen(kRightNode);
            Back();
            Restart();
            break;
    }
    if (GetParam().recordLate) {
        EnterWithTheRecordLate(kDecoRoom);
    } else {
        EnterByThePage(kDecoRoom);
    }

    if (!GetParam().placementComesBack) {
        EXPECT_TRUE(Placed().empty());
    } else {
        EXPECT_EQ(Placed(), (std::vector<Placement>{{kLeftNode, kA}, {kRightNode, kF}}));
        EXPECT_FALSE(IsPreview(kLeftNode));
        EXPECT_TRUE(IsPreview(kRightNode)) << "the unbought item comes back as a preview";
        EXPECT_EQ(TempUseItemData::Instance().GetCount(kA), 1);
    }
    EXPECT_EQ(PlacementReports(), 2u) << "a placement that comes back is not reported again";
}

INSTANTIATE_TEST_SUITE_P(Roads, SavedPlacementTest,
                         ::testing::Values(ReturnCase{"BackThenRestart", Road::BackThenRestart, true},
                                           ReturnCase{"BackThenRestartRecordLate", Road::BackThenRestart,
                                                      true, true},
                                           ReturnCase{"AnotherRoomBetween", Road::AnotherRoomBetween, true},
                                           ReturnCase{"EmptiedThenRestart", Road::EmptiedThenRestart, false}),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) { return info.param.name; });

// Room 14 with A owned once: A on the left node, back, in again over the still loaded room, A on the
// right node.
TEST_F(RoomReturnTest, ComingBackToTheLoadedRoomCountsItsItemsSoTheSecondUnitIsAPreview) {
    EnterByThePage(kDecoRoom);
    PlaceByTheScreen(kLeftNode, kA);
    Back();
    EnterByThePage(kDecoRoom);
    ASSERT_EQ(Placed(), (std::vector<Placement>{{kLeftNode, kA}}));
    PlaceByTheScreen(kRightNode, kA);
    EXPECT_TRUE(IsPreview(kRightNode));
    EXPECT_FALSE(room.CheckCommit());
    EXPECT_EQ(TempUseItemData::Instance().GetCount(kA), 2);
}

}  // namespace
