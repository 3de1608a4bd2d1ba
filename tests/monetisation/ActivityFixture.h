#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/CustomDownloadSubsystem.h"
#include "assets/NewDecoAssetManager.h"
#include "assets/bundles/FilePathTools.h"
#include "ActivityService.h"
#include "assets/pictures/BackStageDownLoadManager.h"
#include "assets/settings/AssetConfigController.h"
#include "assets/settings/ConfigurationController.h"
#include "assets/settings/SettingsAsset.h"
#include "framework/RoutineManager.h"
#include "game/GameTestSupport.h"
#include "monetisation/activities/NewActivityPigBank.h"
#include "monetisation/activities/NewActivitySystem.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "platform/engine/Clock.h"
#include "net/save/StorageDomora.h"
#include "platform/assets/FileBytes.h"
#include "platform/crypto/Hash.h"
#include "platform/json/Json.h"
#include "social/activity.pb.h"
#include "support/ResourceServerSettings.h"

// The activities against the local server, logged in with the save ready, the loopback server also being
// the resource server (files below DataFolder()/server), downloads running every frame and a fresh
// activity system. Until() advances the clock a quarter second a frame.
class ActivityTest : public GameTest {
protected:
    static constexpr uint64_t kHourMs = 60 * 60 * 1000;

    ActivityTest() {
        // One fixed clock on both sides, so heartbeats keep the server time where the test puts it.
        engine::Clock::SetFixed(engine::Clock::UtcNow());
        Server().SetClock([] { return MirelSDK::APIEnvironment::CurrentTimeMillis(); });
        BackStageDownLoadManager::Instance().Reset();
        ResourceServerSettings::Use(DataFolder() / "builtin", Transport().Url("/"));
        Transport().ServeFolder(DataFolder() / "server");
        routines.Init();
        routines.ToGlobal();
        deco.Init();
        deco.ToGlobal();
        downloads.ToGlobal();
        downloadTicker = TheEngine().AddFrameTicker([this](float dt) { downloads.Update(dt); });
        NewActivitySystem::ResetInstance();
        NewActivityPigBank::IsPopedShow = false;
    }
    ~ActivityTest() override {
        NewActivitySystem::ResetInstance();
        TheEngine().RemoveFrameTicker(downloadTicker);
        routines.Release();
        BackStageDownLoadManager::Instance().Reset();
        ResourceServerSettings::Forget();
    }

    static uint64_t ServerNow() { return MirelSDK::APIManager::Instance()->GetServerTime(); }
    std::filesystem::path Downloads() const { return FilePathTools::DownloadFolder(); }

    // Serves `bytes` for the activity under the five-part name of `folders` (three, "_"-free) and
    // `name`; gives that name.
    std::string Serve(const std::string& activityId, const std::string& folders, const std::string& name,
                      const std::string& bytes) const {
        std::string entry = folders + "_" + name + "_" + engine::crypto::Hash::Md5Hex(bytes) + ".ab";
        std::replace(entry.begin(), entry.end(), '/', '_');
        engine::FileBytes::Write(DataFolder() / "server/android/activities" / activityId / entry,
                                 engine::crypto::AsBytes(bytes));
        return entry;
    }
    static ResActivity Activity(const std::string& id, uint64_t start, uint64_t end, uint64_t rewardEnd,
                                const std::vector<std::string>& files = {},
                                const std::string& config = localserver::ActivityService::kConfig) {
        ResActivity activity;
        activity.set_activity_id(id);
        activity.set_activity_type(localserver::ActivityService::kActivityType);
        activity.set_start_time(start);
        activity.set_end_time(end);
        activity.set_reward_end_time(rewardEnd);
        activity.set_config(config);
        for (const std::string& file : files) activity.add_resource_path(file);
        return activity;
    }
    // An activity running now: started an hour ago, ending in a day, shown for a day more.
    static ResActivity Running(const std::string& id, const std::vector<std::string>& files = {}) {
        const uint64_t now = ServerNow();
        return Activity(id, now - kHourMs, now + 24 * kHourMs, now + 48 * kHourMs, files);
    }
    void Offer(const std::vector<ResActivity>& activities) { Server().Activities().SetActivities(activities); }

    // CreateActivity; true once its completion has run.
    bool Create() {
        bool recalled = false;
        NewActivitySystem::Instance().CreateActivity([&recalled] { recalled = true; });
        return Until([&] { return recalled; });
    }
    static std::shared_ptr<NewActivityPigBank> Bank() {
        return std::dynamic_pointer_cast<NewActivityPigBank>(
            NewActivitySystem::Instance().GetActivity(NewActivitySystem::ActivityType::OPS_EVENT_TYPE_PIGGY_BANK));
    }
    static StoragePigBank& Stored() { return Save()->GetStorage<StorageDomora>()->PigBank(); }
    // The player's bag with the bank values, as a bag reply brings it.
    void BankValues(const std::map<std::string, uint32_t>& values) {
        auto bag = std::make_shared<Bag>();
        for (const auto& [id, value] : values) (*bag->mutable_piggy_collect())[id] = value;
        game.User().OnBagReceived(bag);
    }

    RoutineManager routines;
    NewDecoAssetManager deco;
    CustomDownloadSubsystem downloads;
    engine::EventToken downloadTicker;
};
