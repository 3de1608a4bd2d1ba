#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/cache/CachedDataRoomList.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "screens/picker/PickerScreenFixture.h"
#include "screens/roomlist/RoomListOffers.h"
#include "screens/roomlist/UIChapterSelectController.h"
#include "support/UIServerFixture.h"
#include "ui/PopupSubSystem.h"

// Whether the object is there and active itself.
inline bool Shown(const engine::Ref<engine::SceneObject>& object) {
    return object && object->ActiveSelf();
}

// A promotion pack of a kind with a chosen end on the server clock.
class EndingPack : public PromotionPack {
public:
    EndingPack(PackType type, uint64_t endTime) : PromotionPack(type, 1, "", 0), _endTime(endTime) {}

    uint64_t GetEndTime() const override { return _endTime; }
    int GetShopID() const override { return 0; }
    UserType RequiredUserType() const override { return UserType::FreePlay; }
    bool IsClose() const override { return false; }

private:
    uint64_t _endTime;
};

// The shipped room list against the local server, at a fixed clock in UTC+8, with the room model, the
// player (level 1), the guide (which knows guide 8105 of the room list) and the popup rules of the picker
// fixture. The monetisation calls record; packs and offers are none until a test gives them.
class RoomListTest : public PickerScreenTestOf<UIServerFixture> {
protected:
    using Controller = UIChapterSelectController;

    RoomListTest() {
        engine::Clock::SetTimeZone("CST-8");
        GameLayer::UseTables(
            {{"newuser", R"([{"id": 1, "Guide_Room": "101,102", "Guide_Item": "305,301,9999"}])"},
             {"guide", R"([{"id": 8105, "DesTxt": "Guide_Txt_8105", "DesDirection": 2, "DesOffset": "0,0",
                            "TapCircle": 0, "StepId": 3}])"}});
        guide.OnGameResReady();
        RoomListOffers::Install(offers);
        popups.ToGlobal();
        MirelSDK::APIManager::Instance();
    }
    ~RoomListTest() override {
        RoomListOffers::Install(nullptr);
        Global::Hooks().currentPromotionPack = nullptr;
        Global::Hooks().popupOffers = nullptr;
        GlobalData::g_ShowId = false;
        popups.Release();
    }

    static uint64_t NowMs() { return MirelSDK::APIEnvironment::CurrentTimeMillis(); }

    // A live room with the act type, closing `closesIn` from now (never when zero), at the level.
    static std::shared_ptr<Room> MakeRoom(uint32_t id, const std::string& actType = "0",
                                          std::chrono::milliseconds closesIn = {}, uint32_t level = 0) {
        auto room = std::make_shared<Room>();
        room->set_room_id(id);
        room->set_room_name("room " + std::to_string(id));
        room->set_room_act_type(actType);
        room->set_room_level(level);
        if (closesIn.count() != 0) room->set_close_time(NowMs() + closesIn.count());
        return room;
    }
    static void SetLive(std::vector<std::shared_ptr<Room>> rooms) {
        CachedDataRoomList::Instance().SetListRoomData<CListRoom>(
            std::make_shared<CachedDataRoomList::RoomList>(std::move(rooms)));
    }

    engine::Ref<Controller> Open() {
        const auto window =
            Manager()
                .OpenWindow(Controller::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal)
                .As<Controller>();
        Frames(1);
        return window;
    }
    // Frame time and the wall clock both move by `seconds`.
    void Pass(float seconds) {
        engine::Clock::Advance(
            std::chrono::duration_cast<engine::Clock::Duration>(std::chrono::duration<float>(seconds)));
        Frames(1, seconds);
    }

    // The cells attached to the list's slots, in slot order.
    template <class Cell, class List>
    static std::vector<std::shared_ptr<Cell>> CellsOf(const List& list) {
        std::vector<std::shared_ptr<Cell>> cells;
        for (const auto& slot : list->Slots()) {
            if (const auto item = slot->GetItem()) cells.push_back(std::dynamic_pointer_cast<Cell>(item));
        }
        return cells;
    }
    static std::vector<std::shared_ptr<ChapterItemLiveRoom>> LiveCells(const engine::Ref<Controller>& list) {
        return CellsOf<ChapterItemLiveRoom>(list->_LiveRoomchapterList);
    }
    static std::shared_ptr<ChapterItemLiveRoom> LiveCell(const engine::Ref<Controller>& list,
                                                         uint32_t roomId) {
        for (const auto& cell : LiveCells(list)) {
            if (cell->Data().room && cell->Data().room->room_id() == roomId) return cell;
        }
        return nullptr;
    }
    static std::vector<uint32_t> LiveIds(const engine::Ref<Controller>& list) {
        std::vector<uint32_t> ids;
        for (const auto& cell : LiveCells(list)) ids.push_back(cell->Data().room->room_id());
        return ids;
    }
    // Scrolls the list's content to `y` and lets the list refresh.
    void ScrollTo(const engine::Ref<engine::SceneObject>& scrollView, float y) {
        const engine::Ref<engine::Transform> content = scrollView->GetTransform()->Find("Viewport/RoomGrid");
        glm::vec3 position = content->LocalPosition();
        position.y = y;
        content->SetLocalPosition(position);
        Frames(1, 0.1f);
    }
    static std::string Label(const engine::Ref<engine::Text>& text) {
        return text ? text->GetText() : "none";
    }

    std::shared_ptr<RecordingRoomListOffers> offers = std::make_shared<RecordingRoomListOffers>();
    PopupSubSystem popups;
};
