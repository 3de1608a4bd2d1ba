#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PickerTestSupport.h"
#include "PickerWindows.h"
#include "analytics/BIManager.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "framework/GameplayInfoManager.h"
#include "framework/GlobalData.h"
#include "game/GameTestSupport.h"
#include "game/RoomManager.h"
#include "game/RoomModelStart.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/room/TempUseItemData.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/crypto/Bytes.h"
#include "platform/engine/Camera.h"
#include "platform/json/Json.h"
#include "platform/ui/EventSystem.h"
#include "screens/decorate/UIInHomeBottomController.h"
#include "screens/store/UIBoxItemInformationController.h"
#include "screens/store/UIBoxItemToBuyNoticeController.h"
#include "screens/store/UIGameStoreController.h"
#include "support/UIFixture.h"
#include "ui/GuideSyetem.h"

// The decorating screen and the store over test templates of the picker with the shipped cell, room 12
// of the fixture models loaded (node 1 takes item type 3, its box 1 × 0.6 × 1, and recommends E), the
// six items A to F of type 3 cached: A and B owned once and twice, C above the player's level, D too big
// for node 1, E recommended, F plain. Rooms 101 and 102 are the tutorial rooms, whose items are E, A and
// an unknown id. The guide is published on a saved game and knows no guide until it reads its table,
// which holds only the picker's guides 8120, 8125 and 8130. No game server answers unless `Base` brings
// one (UIServerFixture).
template <class Base>
class PickerScreenTestOf : public Base, public PickerCatalogue {
protected:
    static constexpr uint32_t kRoom = 12, kGuideRoom = 101, kGuideRoom2 = 102;

    PickerScreenTestOf() {
        this->Write("UI/Test/UIInHomeBottom.json", PickerWindows::InHomeBottom());
        UseSave();
        this->Ready();
        GameLayer::UseTables(
            {{"newuser", R"([{"id": 1, "Guide_Room": "101,102", "Guide_Item": "305,301,9999"}])"},
             {"guide", kGuideTable}});
        GlobalData::g_pathFile.DicPathFileOther[UIInHomeBottomController::kWindowName] =
            "UI/Test/UIInHomeBottom";
        StartRoomModel(infos, room);
        auto rooms = std::make_shared<CachedDataRoomList::RoomList>();
        for (const uint32_t id : {kRoom, kGuideRoom, kGuideRoom2}) {
            auto record = std::make_shared<Room>();
            record->set_room_id(id);
            record->set_resource_full_url("models/room_nodes.ab");
            record->set_room_camera("0,1.6,-3;10,0,0");
            rooms->push_back(record);
            FileNodes(id);
        }
        CachedDataRoomList::Instance().SetListRoomData<CListRoom>(rooms);
        Cache();
        Own({{std::to_string(kA), 1}, {std::to_string(kB), 2}});
        guide.ToGlobal();
        eventsBefore = MirelSDK::BIManager::Instance()->EventQueue().size();
    }
    ~PickerScreenTestOf() override {
        Base::Manager().ClearAllWindows();
        this->Frames(1);
        room.Release();
        guide.Release();
    }

    static constexpr const char* kGuideTable = R"([
      {"id": 8120, "DesTxt": "Guide_Txt_8120", "DesDirection": 2, "DesOffset": "0,-120", "TapCircle": 0, "StepId": 3},
      {"id": 8125, "DesTxt": "Guide_Txt_8125", "DesDirection": 2, "DesOffset": "0,-120", "TapCircle": 0, "StepId": 3},
      {"id": 8130, "DesTxt": "Guide_Txt_8130", "DesDirection": 2, "DesOffset": "0,-120", "TapCircle": 0, "StepId": 3}
    ])";

    // The save with its two records, its cipher keys taken from the shipped build settings.
    void UseSave() {
        this->UseShippedBuildSettings();
        MirelSDK::StorageManager::Instance()->Init(
            {std::make_shared<MirelSDK::StorageCommon>(), std::make_shared<StorageDomora>()});
    }

    void FileNodes(uint32_t roomId) {
        auto nodes = std::make_shared<google::protobuf::RepeatedPtrField<RoomNode>>();
        RoomNode& node = *nodes->Add();
        node.set_room_id(roomId);
        node.set_node_id(kNode);
        node.set_node_name("node_table");
        node.set_node_type(1);
        node.set_recmd_item(std::to_string(kE));
        room.S2C_OnRoomNodeCfg(nodes);
    }
    bool Load(uint32_t roomId = kRoom) {
        return room.LoadRoom(roomId, "", [](engine::Ref<engine::SceneObject>) {});
    }
    void Own(std::vector<std::pair<std::string, uint32_t>> items) {
        game.User().OnBagReceived(WireBag{.items = std::move(items)}.Shared());
    }

    engine::Ref<UIInHomeBottomController> OpenDecorating() {
        return Base::Manager()
            .OpenWindow(UIInHomeBottomController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal)
            .template As<UIInHomeBottomController>();
    }
    // The decorating screen open over the loaded room, its picker run for node 1 with `itemId` on it.
    SetChangeShopOrBag& PickNode(int32_t itemId = 0, uint32_t roomId = kRoom) {
        EXPECT_TRUE(Load(roomId));
        const auto window = OpenDecorating();
        window->SetShop(roomId, kNode, kType, itemId, room.GetRoomNodeBox(kNode));
        return *window->_setChangeShopOrBag;
    }

    static std::vector<int32_t> Ids(const ItemListBase* list) {
        std::vector<int32_t> ids;
        if (list == nullptr) return ids;
        for (const ItemData& entry : list->ListItemData()) ids.push_back(entry.goods->itemID());
        return ids;
    }
    static bool Shown(const engine::Ref<engine::SceneObject>& object) {
        return object && object->ActiveSelf();
    }
    template <class C>
    static bool Shown(const engine::Ref<C>& component) {
        return component && component->GetSceneObject()->ActiveSelf();
    }
    // The analytics events queued since the fixture was set up, parsed.
    std::vector<BiEventHome> QueuedEvents() const {
        const auto& queue = MirelSDK::BIManager::Instance()->EventQueue();
        std::vector<BiEventHome> events;
        for (size_t index = eventsBefore; index < queue.size(); ++index) {
            BiEventHome event;
            if (event.ParseFromString(queue[index].payload())) events.push_back(std::move(event));
        }
        return events;
    }
    static void Tap(const std::shared_ptr<ItemBase>& cell) {
        ASSERT_TRUE(cell);
        ASSERT_TRUE(engine::EventSystem::Click(cell->_btnBg->GetSceneObject()));
    }

    GameLayer game;
    GuideSyetem guide;
    GameplayInfoManager infos;
    RoomManager room;
    FixtureModels models;
    size_t eventsBefore = 0;
};

using PickerScreenTest = PickerScreenTestOf<UIFixture>;
