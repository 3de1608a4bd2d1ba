#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/BIManager.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "framework/Texture2DFactory.h"
#include "game/GameTestSupport.h"
#include "game/cache/CachedVoteData.h"
#include "home/home_api.pb.h"
#include "net/api/APIManager.h"
#include "platform/ui/EventSystem.h"
#include "screens/homeshow/UIHomeShowController.h"
#include "screens/roompage/CommitRoadOffers.h"
#include "screens/vote/UIVoteController.h"
#include "support/SourceDir.h"
#include "support/UIServerFixture.h"
#include "ui/common/Global.h"
#include "ui/lobby/UILobbyBottomController.h"
#include "ui/lobby/UILobbyTopController.h"

// The voting tab over the shipped templates and game texts against the local server, logged in, whose vote
// room 102 gives two pairs of designs (scored 2.5 and 1.5) with their pictures on its resource side. The
// lobby's bars are open, the configuration tables are content/configs', the screens' offers record their
// calls, and the vote cache starts empty.
class VoteScreenFixture : public UIServerFixture {
protected:
    static constexpr uint32_t kVoteRoom = 102;

    VoteScreenFixture() {
        std::filesystem::copy_file(SourceDir() / "content/configs/localeen.json",
                                   Builtin() / "Export/Configs/localeen.json",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~VoteScreenFixture() override {
        Global::ForbidUIEvent(false);
        CachedVoteData::Instance().ClearCachedData();
        CommitRoadOffers::Install(nullptr);
        UILobbyTopController::UninstallHooks();
        UIHomeShowController::UninstallHooks();
    }

    // Call once the test's own content is written.
    void Start() {
        Ready();
        GameLayer::UseTables({});
        textures.ToGlobal();
        UIHomeShowController::InstallHooks();
        UILobbyTopController::InstallHooks();
        CommitRoadOffers::Install(offers);
        CachedVoteData::Instance().ClearCachedData();
        session.Server().Votes().SetPairCount(2);
        session.Server().SetRecording(true);
        MirelSDK::APIManager::Instance();
        MirelSDK::BIManager::Instance();
        bottom = OpenLobbyBars(UILobbyBottomController::LOBBYBOTTOMCHILD::Own);
        Frames(1);
    }

    // The tab, made afresh, once its vote room shows.
    engine::Ref<UIVoteController> OpenTab() {
        Manager().CloseWindow(UIVoteController::kWindowName, true);
        Frames(1);
        const auto tab =
            Manager()
                .OpenWindow(UIVoteController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Normal)
                .As<UIVoteController>();
        EXPECT_TRUE(tab && PlayUntil([&] { return Shown(tab->_btnGo); }));
        return tab;
    }
    // Go, then both cards' pictures.
    void Go(const engine::Ref<UIVoteController>& tab) {
        ASSERT_TRUE(engine::EventSystem::Click(tab->_btnGo));
        ASSERT_TRUE(PlayUntil([&] { return BothShown(*tab); }));
    }
    static bool BothShown(const UIVoteController& tab) {
        return tab._classPlayerObj1->PlayerPicIsShow && tab._classPlayerObj2->PlayerPicIsShow;
    }
    // Taps a card's vote button (or its picture) and plays until the hearts have ended and the next pair,
    // if any, has scaled in.
    void Vote(const engine::Ref<UIVoteController>& tab, SolutionPlace place, bool onPicture = false) {
        const ClassPlayerObj& card =
            place == SolutionPlace::Up ? *tab->_classPlayerObj1 : *tab->_classPlayerObj2;
        ASSERT_TRUE(engine::EventSystem::Click(onPicture ? card._roomImage : card._btnVote));
        ASSERT_FALSE(engine::EventSystem::InputEnabled()) << "the hearts lock the input";
        ASSERT_TRUE(PlayUntil([&] {
            return engine::EventSystem::InputEnabled() &&
                   (tab->_solutionIndex >= static_cast<int>(tab->_listArrRoomSolution.size()) ||
                    BothShown(*tab));
        }));
    }
    // Sets the player's energy on the server; the next vote reply's bag brings it.
    void SetServerEnergy(uint32_t energy) {
        Bag bag = session.Server().Bags().BagOf(player);
        bag.set_energy(energy);
        session.Server().Bags().SetBag(player, bag);
    }
    template <class T>
    std::vector<T> Received() {
        return session.Received<T>();
    }
    static bool Shown(const engine::Ref<engine::SceneObject>& object) {
        return object && object->ActiveInHierarchy();
    }
    static std::string Localised(const std::string& key) {
        return LocaleConfigManager::Registered().GetLocalizedString(key);
    }
    static std::vector<BiEventHome> Queued() {
        std::vector<BiEventHome> events;
        for (const BiEvent& queued : MirelSDK::BIManager::Instance()->EventQueue()) {
            BiEventHome event;
            if (event.ParseFromString(queued.payload())) events.push_back(event);
        }
        return events;
    }
    static int Count(BiEventHome::GameEventType type) {
        int count = 0;
        for (const BiEventHome& event : Queued())
            count += event.has_game_event() && event.game_event().game_event_type() == type;
        return count;
    }

    GameLayer game;
    PictureDownloads downloads;
    Texture2DFactory textures;
    std::shared_ptr<RecordingCommitRoadOffers> offers = std::make_shared<RecordingCommitRoadOffers>();
    engine::Ref<UILobbyBottomController> bottom;
};
