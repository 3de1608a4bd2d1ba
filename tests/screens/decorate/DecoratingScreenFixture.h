#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../picker/PickerScreenFixture.h"
#include "GameFixture.h"
#include "game/player/CachedItemData.h"
#include "net/api/APIManager.h"
#include "platform/engine/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Toggle.h"
#include "screens/decorate/DecoratingMonetisation.h"
#include "screens/roompage/UIRoomDetailedMsgPageController.h"
#include "support/UIServerFixture.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/lobby/UILobbyBottomController.h"
#include "ui/lobby/UILobbyTopController.h"
#include "ui/window/UIManager.h"

// The shipped decorating screen over the local server's room 14, logged in: the necessary nodes 1401 (item
// type 2) and 1402, 1403 (type 3), the optional node 1404 (type 3) and the optional node 1405 (type 3) on
// the table's top, which hangs on 1401; entering costs 5 energy. The server's square table (type 2) and
// blue vase (type 3) are cached with the picker's six items of type 3; the player owns A once and B twice,
// has 30 energy, 1000 cash and 20 gems. The room page and the no-energy dialog record their requests.
class DecoratingScreenTest : public PickerScreenTestOf<UIServerFixture> {
protected:
    using Type = UIFDGNode::UIFDGNodeType;
    static constexpr uint32_t kDecoRoom = localserver::GameFixture::kDecoratingRoomId;
    static constexpr int32_t kTableNode = 1401, kLeftNode = 1402, kRightNode = 1403, kStoolNode = 1404,
                             kTopNode = 1405;
    static constexpr int32_t kTable = static_cast<int32_t>(localserver::GameFixture::kTableItemId);
    static constexpr int32_t kVase = static_cast<int32_t>(localserver::GameFixture::kVaseItemId);

    DecoratingScreenTest() {
        GlobalData::g_pathFile.DicPathFileOther[UIInHomeBottomController::kWindowName] = "UI/InHome/UIInHomeBottom";
        auto rooms = std::make_shared<CachedDataRoomList::RoomList>();
        for (const uint32_t id : {kRoom, kGuideRoom, kGuideRoom2}) {
            rooms->push_back(std::make_shared<Room>(*CachedDataRoomList::Instance().GetRoomData(id)));
        }
        decoRoom = std::make_shared<Room>(localserver::GameFixture::FindRoom(kDecoRoom).value());
        rooms->push_back(decoRoom);
        CachedDataRoomList::Instance().SetListRoomData<CListRoom>(rooms);
        auto nodes = std::make_shared<google::protobuf::RepeatedPtrField<RoomNode>>();
        for (const RoomNode& node : localserver::GameFixture::Nodes()) {
            if (node.room_id() == kDecoRoom) *nodes->Add() = node;
        }
        room.S2C_OnRoomNodeCfg(nodes);
        for (const int32_t id : {kTable, kVase}) {
            auto item = std::make_shared<Item>(localserver::GameFixture::FindItem(static_cast<uint32_t>(id)).value());
            item->set_item_level(0);
            CachedItemData::Instance().CacheGoods(id, std::make_shared<::Goods>(item));
        }
        Balances(30, 1000, 20);
        DecoratingMonetisation::Recorder().Clear();
        ShopMonetisation::Recorder().Clear();
        MirelSDK::APIManager::Instance();
    }

    // The client's balances; the server keeps its own.
    void Balances(uint32_t energy, uint32_t cash, uint32_t gem) {
        auto bag = std::make_shared<Bag>();
        bag->set_energy(energy);
        bag->set_cash(cash);
        bag->set_gem(gem);
        (*bag->mutable_items())[std::to_string(kA)] = 1;
        (*bag->mutable_items())[std::to_string(kB)] = 2;
        game.User().OnBagReceived(bag);
    }

    // Room 14 loaded and the screen open over it, one frame played.
    engine::Ref<UIInHomeBottomController> Enter(uint32_t roomId = kDecoRoom) {
        EXPECT_TRUE(Load(roomId));
        screen = OpenDecorating();
        Frames(1);
        return screen;
    }
    // Places `itemId`, lets the model load, hands the node changes over (as the room model's update in
    // the game loop does) and plays the screen's next frame.
    void Place(int32_t nodeId, int32_t itemId) {
        room.AddItem(nodeId, itemId);
        Settle();
    }
    void Remove(int32_t nodeId) {
        room.RemoveItem(nodeId);
        Settle();
    }
    void Settle() {
        Frames(1);
        room.Update(0);
        Frames(1);
    }

    std::vector<int32_t> BubbleNodes() const { return screen->_bubbles.Keys(); }
    template <class Mark>
    static std::vector<int32_t> NodesOf(const OrderedMap<std::unique_ptr<Mark>, int32_t>& marks) {
        return marks.Keys();
    }
    UIBubble& BubbleOf(int32_t nodeId) const { return **screen->_bubbles.Find(nodeId); }

    std::vector<BiEventHome> RoomActions(BiEventHome::RoomAction action) const {
        std::vector<BiEventHome> found;
        for (const BiEventHome& event : QueuedEvents()) {
            if (event.has_room() && event.room().room_action() == action) found.push_back(event);
        }
        return found;
    }
    std::vector<std::string> GameEvents() const {
        std::vector<std::string> names;
        for (const BiEventHome& event : QueuedEvents()) {
            if (!event.has_game_event()) continue;
            names.push_back(BiEventHome::GameEventType_Name(event.game_event().game_event_type()) + " " +
                            BiEventHome::GamePosition_Name(event.game_event().position()));
        }
        return names;
    }
    static bool Has(const std::vector<std::string>& list, const std::string& entry) {
        return std::find(list.begin(), list.end(), entry) != list.end();
    }
    engine::Ref<UIBoxItemToBuyNoticeController> Notice() const {
        return Manager().GetOpenedWindow<UIBoxItemToBuyNoticeController>();
    }
    struct PageRequest {
        uint32_t roomId = 0;
        UIRoomDetailedMsgPageController::ShowType showType = UIRoomDetailedMsgPageController::ShowType::CommonInfo;
        bool operator==(const PageRequest&) const = default;
    };
    // The room page on screen, as the room and show type it was opened with.
    static std::vector<PageRequest> Pages() {
        const auto page = Manager().GetOpenedWindow<UIRoomDetailedMsgPageController>();
        if (!page || !page->mIsOpen) return {};
        return {{page->_roomId, page->_showType}};
    }
    engine::Ref<engine::SceneObject> Child(const std::string& path) const {
        const auto found = screen->GetSceneObject()->GetTransform()->Find(path);
        return found ? found->GetSceneObject() : engine::Ref<engine::SceneObject>();
    }
    // The path of the visible bottom variant.
    std::string Bottom(const std::string& path) const {
        return (Global::IsPadScreen() ? "BottomIPAD/" : "Bottom/") + path;
    }

    std::shared_ptr<Room> decoRoom;
    engine::Ref<UIInHomeBottomController> screen;
};
