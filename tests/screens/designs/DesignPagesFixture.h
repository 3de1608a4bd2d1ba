#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "analytics/BIManager.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "framework/Texture2DFactory.h"
#include "game/GameTestSupport.h"
#include "game/ReRenderRoomRequester.h"
#include "game/cache/RoomSolution.h"
#include "home/home_api.pb.h"
#include "net/api/APIManager.h"
#include "platform/ui/EventSystem.h"
#include "screens/homeshow/UIHomeShowController.h"
#include "support/SourceDir.h"
#include "support/UIServerFixture.h"
#include "ui/lobby/UILobbyBottomController.h"
#include "ui/lobby/UILobbyTopController.h"

// The design pages over the shipped templates and game texts against the local server, logged in: the
// design pictures come from its resource side, the re-render requester is published (its cooldown runs
// only when a test passes time with Pass), and the lobby's top and bottom bars are open.
class DesignPagesFixture : public UIServerFixture {
protected:
    DesignPagesFixture() {
        std::filesystem::copy_file(SourceDir() / "content/configs/localeen.json",
                                   Builtin() / "Export/Configs/localeen.json",
                                   std::filesystem::copy_options::overwrite_existing);
        Ready();
        textures.ToGlobal();
        requester.ToGlobal();
        UIHomeShowController::InstallHooks();
        UILobbyTopController::InstallHooks();
        MirelSDK::APIManager::Instance();
        MirelSDK::BIManager::Instance();
        bottom = OpenLobbyBars(UILobbyBottomController::LOBBYBOTTOMCHILD::Own);
        Frames(1);
    }
    ~DesignPagesFixture() override {
        UILobbyTopController::UninstallHooks();
        UIHomeShowController::UninstallHooks();
    }

    // A design of room 12 by player 77 ("Ann"), its picture served as `recordId`, holding the striped rug; the
    // server has shown it to the player.
    std::shared_ptr<RoomSolution> Design(const std::string& recordId, RoomStatus status, float score) {
        session.Server().Rooms().MarkShown(player, recordId);
        auto detail = std::make_shared<RoomDetail>();
        detail->set_record_id(recordId);
        detail->set_room_id(12);
        detail->set_room_name("Dining room");
        detail->set_player_id(77);
        detail->set_player_name("Ann");
        detail->set_score(score);
        detail->set_status(status);
        detail->set_result_img_url(session.Server().Pictures().AddressOf(recordId));
        *detail->add_room_items() = localserver::GameFixture::FindItem(40001).value();
        return std::make_shared<RoomSolution>(detail, 0);
    }
    // Passes frame time for the re-render cooldown, `seconds` at once.
    void Pass(float seconds) {
        requester.Update(seconds);
        Frames(1);
    }
    static engine::Ref<engine::SceneObject> BackButton() {
        const auto top = Manager().GetUIWindow<UILobbyTopController>(UILobbyTopController::kWindowName);
        return top ? top->BtnBack : engine::Ref<engine::SceneObject>();
    }
    static bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->ActiveSelf(); }
    static std::string Localised(const std::string& key) {
        return LocaleConfigManager::Registered().GetLocalizedString(key);
    }
    static std::vector<BiEventHome::GameEvent> GameEvents(BiEventHome::GameEventType type) {
        std::vector<BiEventHome::GameEvent> events;
        for (const BiEvent& queued : MirelSDK::BIManager::Instance()->EventQueue()) {
            BiEventHome event;
            if (event.ParseFromString(queued.payload()) && event.has_game_event() &&
                event.game_event().game_event_type() == type)
                events.push_back(event.game_event());
        }
        return events;
    }

    GameLayer game;
    PictureDownloads downloads;
    Texture2DFactory textures;
    ReRenderRoomRequester requester;
    engine::Ref<UILobbyBottomController> bottom;
};
