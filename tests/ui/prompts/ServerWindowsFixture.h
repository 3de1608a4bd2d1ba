#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../UITestWindows.h"
#include "analytics/BIManager.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "assets/LocaleConfigManager.h"
#include "framework/GamePauseManager.h"
#include "game/GameTestSupport.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "platform/engine/Application.h"
#include "platform/services/LocalNativeBridge.h"
#include "support/LocalServerFixture.h"
#include "ui/PopupSubSystem.h"

// The shipped settings, contact-us and prompt windows against the local server (logged in as a seeded
// device), with the game layer, the popup rules of the three prompts, the pause manager, a scripted
// native bridge and the analytics queue. The network reads up unless a test takes it down (SetNetwork).
class ServerWindowsFixture : public UIWindowsFixture {
protected:
    ServerWindowsFixture() : session(DataFolder()) {
        player = session.SeedLogin().playerId;
        MirelSDK::APIEnvironment::Reachability = [this] { return reachability; };
        engine::NativeBridge::SetCurrent(bridge);
        UseSave();
        ReadyWindows();
        GameLayer::UseTables({{"popup", kPromptRules}});
        rules.ToGlobal();
        rules.Init();
        rules.OnGameResReady();
        pause.ToGlobal();
        MirelSDK::APIManager::Instance();
        MirelSDK::BIManager::Instance();
        Frames(1);
        engine::Application::ClearOpenedURLs();
        session.Server().SetRecording(true);
    }
    ~ServerWindowsFixture() override {
        rules.Release();
        engine::NativeBridge::SetCurrent(std::make_shared<engine::LocalNativeBridge>());
        engine::Application::ClearOpenedURLs();
        MirelSDK::APIEnvironment::Reset();
    }

    // Each prompt on level 3.
    static constexpr const char* kPromptRules = R"([
        {"id": 1, "Priority": 1, "Category": "RateUS", "Always": "Level,3", "Daily": ""},
        {"id": 2, "Priority": 2, "Category": "LikeUS", "Always": "Level,3", "Daily": ""},
        {"id": 3, "Priority": 3, "Category": "BindFB", "Always": "Level,3", "Daily": ""}])";

    // The queued game events as "type" or "type auto", oldest first.
    static std::vector<std::string> GameEvents() {
        std::vector<std::string> events;
        for (const BiEvent& event : MirelSDK::BIManager::Instance()->EventQueue()) {
            BiEventHome home;
            if (!home.ParseFromString(event.payload()) || !home.has_game_event()) continue;
            const auto& game = home.game_event();
            events.push_back(BiEventHome::GameEventType_Name(game.game_event_type()) +
                             (game.is_auto() ? " auto" : ""));
        }
        return events;
    }
    // The request pipeline reads the network again at its next heartbeat.
    void SetNetwork(bool up) {
        reachability = up ? 2 : 0;
        Frames(1, MirelSDK::APIManager::kHeartBeatInterval + 1);
    }
    // Whether the open message box shows these texts (keys, as the box localises them).
    static bool BoxShows(const std::string& title, const std::string& content) {
        const auto box = Box();
        if (!box) return false;
        const LocaleConfigManager& locale = LocaleConfigManager::Registered();
        return TextAt(box->GetSceneObject(), "TxtTitle") == locale.GetLocalizedString(title) &&
               TextAt(box->GetSceneObject(), "TxtContent") == locale.GetLocalizedString(content);
    }
    static bool IsOpen(const std::string& window) {
        const auto opened = Manager().GetUIWindow<UIWindow>(window);
        return opened && opened->mIsOpen;
    }

    LocalServerSession session;
    int64_t player = 0;
    int reachability = 2;
    std::shared_ptr<engine::LocalNativeBridge> bridge = std::make_shared<engine::LocalNativeBridge>();
    GameLayer game;
    PopupSubSystem rules;
    GamePauseManager pause;
};
