#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/BIManager.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "framework/Texture2DFactory.h"
#include "game/cache/CachedDataAllFinishedSolution.h"
#include "game/cache/CachedEmail.h"
#include "game/commands/ServerCMD.h"
#include "game/GameTestSupport.h"
#include "net/api/APIManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/ui/EventSystem.h"
#include "screens/homeshow/UIHomeShowController.h"
#include "support/SourceDir.h"
#include "support/UIServerFixture.h"
#include "ui/GuideSyetem.h"
#include "ui/RedSpotSystem.h"
#include "ui/common/WindowGameUI.h"
#include "ui/lobby/UIAnimationController.h"
#include "ui/lobby/UILobbyBottomController.h"
#include "ui/lobby/UILobbyTopController.h"
#include "ui/lobby/UIPublicRewardPanelController.h"

// The profile, mail and level windows over the shipped templates and game texts against the local server,
// logged in, with a save (the mail read state), the window side of the UI seam, the mail badge, the
// design pictures, the reward panels and their flights, and the lobby's top and bottom bars open. The
// caches start empty. The guide knows only the guides of these windows: 8300 alone in its step (the
// profile's guides wait for it), then 8405, 8410, 8415 and 8500 in that order.
class ProfileScreensFixture : public UIServerFixture {
protected:
    static constexpr const char* kGuideTable = R"([
      {"id": 8300, "DesTxt": "Guide_Txt_8300", "DesDirection": 1, "DesOffset": "0,120", "TapCircle": 1, "StepId": 4},
      {"id": 8405, "DesTxt": "Guide_Txt_8405", "DesDirection": 1, "DesOffset": "0,120", "TapCircle": 1, "StepId": 5},
      {"id": 8410, "DesTxt": "Guide_Txt_8410", "DesDirection": 1, "DesOffset": "0,120", "TapCircle": 1, "StepId": 5},
      {"id": 8415, "DesTxt": "Guide_Txt_8415", "DesDirection": 1, "DesOffset": "0,120", "TapCircle": 1, "StepId": 5},
      {"id": 8500, "DesTxt": "Guide_Txt_8500", "DesDirection": 1, "DesOffset": "0,120", "TapCircle": 1, "StepId": 5}
    ])";

    ProfileScreensFixture() {
        std::filesystem::copy_file(SourceDir() / "content/configs/localeen.json",
                                   Builtin() / "Export/Configs/localeen.json",
                                   std::filesystem::copy_options::overwrite_existing);
        UseShippedBuildSettings();
        MirelSDK::StorageManager::Instance()->Init(
            {std::make_shared<MirelSDK::StorageCommon>(), std::make_shared<StorageDomora>()});
        Ready();
        // The caches live for the whole run: each test starts from empty ones.
        CachedEmail::Instance().RefreshData({});
        CachedDataAllFinishedSolution::Instance().UpdateMySolution({});
        GameLayer::UseTables({{"guide", kGuideTable}});
        textures.ToGlobal();
        guide.ToGlobal();
        guide.OnGameResReady();
        badges.ToGlobal();
        RedSpotSystem::InstallHooks();
        WindowGameUI::Install();
        UIHomeShowController::InstallHooks();
        UILobbyTopController::InstallHooks();
        UIPublicRewardPanelController::InstallHooks();
        UIAnimationController::InstallHooks();
        MirelSDK::APIManager::Instance();
        MirelSDK::BIManager::Instance();
        bottom = OpenLobbyBars(UILobbyBottomController::LOBBYBOTTOMCHILD::LobbyUI);
        Frames(1);
        eventsBefore = MirelSDK::BIManager::Instance()->EventQueue().size();
    }
    ~ProfileScreensFixture() override {
        Manager().ClearAllWindows();
        Frames(1);
        UIAnimationController::UninstallHooks();
        UIPublicRewardPanelController::UninstallHooks();
        UILobbyTopController::UninstallHooks();
        UIHomeShowController::UninstallHooks();
        RedSpotSystem::UninstallHooks();
        WindowGameUI::Uninstall();
        engine::EventSystem::SetInputEnabled(true);
    }

    // The player's bag on the server and in the client: `exp` experience (level 3 from 300, 5 from 1000),
    // and the items with their counts.
    void UseBag(uint32_t exp, const std::vector<std::pair<uint32_t, uint32_t>>& items = {}) {
        Bag bag = session.Server().Bags().BagOf(player);
        bag.set_exp(exp);
        bag.clear_items();
        for (const auto& [id, count] : items) (*bag.mutable_items())[std::to_string(id)] = count;
        session.Server().Bags().SetBag(player, bag);
        game.User().OnBagReceived(std::make_shared<Bag>(bag));
    }

    static bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->ActiveSelf(); }
    template <class C>
    static bool Shown(const engine::Ref<C>& component) {
        return component && component->GetSceneObject()->ActiveSelf();
    }
    static std::string Localised(const std::string& key) {
        return LocaleConfigManager::Registered().GetLocalizedString(key);
    }
    static engine::Ref<engine::SceneObject> BackButton() {
        const auto top = Manager().GetUIWindow<UILobbyTopController>(UILobbyTopController::kWindowName);
        return top ? top->BtnBack : engine::Ref<engine::SceneObject>();
    }
    // The analytics events queued since the fixture was set up, in order.
    std::vector<BiEventHome> QueuedEvents() const {
        std::vector<BiEventHome> events;
        const auto& queue = MirelSDK::BIManager::Instance()->EventQueue();
        for (size_t index = eventsBefore; index < queue.size(); ++index) {
            BiEventHome event;
            if (event.ParseFromString(queue[index].payload())) events.push_back(std::move(event));
        }
        return events;
    }
    std::vector<int> GameEventTypes() const {
        std::vector<int> types;
        for (const BiEventHome& event : QueuedEvents())
            if (event.has_game_event()) types.push_back(event.game_event().game_event_type());
        return types;
    }
    std::vector<BiEventHome::ItemChange> ItemChanges() const {
        std::vector<BiEventHome::ItemChange> changes;
        for (const BiEventHome& event : QueuedEvents())
            if (event.has_item_change()) changes.push_back(event.item_change());
        return changes;
    }
    // The server's mail box holds `mails`, and the client's cache has them in order.
    void CacheServerMails(const std::vector<Mail>& mails) {
        session.Server().Mails().SetMails(player, mails);
        ServerCMD::GetEmailList(nullptr);
        std::vector<std::string> ids;
        for (const Mail& mail : mails) ids.push_back(mail.mail_id());
        ASSERT_TRUE(PlayUntil([&] { return CachedEmail::Instance().DicMail().Keys() == ids; }));
    }

    GameLayer game;
    PictureDownloads downloads;
    Texture2DFactory textures;
    GuideSyetem guide;
    RedSpotSystem badges;
    engine::Ref<UILobbyBottomController> bottom;
    size_t eventsBefore = 0;
};
