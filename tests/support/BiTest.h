#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/BIManager.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "framework/device/DeviceHelper.h"
#include "framework/utils/Utils.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "net/save/RijndaelManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/crypto/Base64.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Lifecycle.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/CrashReporter.h"
#include "support/LocalServerFixture.h"
#include "support/SettingsFixture.h"

// The stored backup, deciphered and parsed; nullopt when there is none or it does not read.
inline std::optional<CSendEvents> StoredBackup() {
    if (!engine::Prefs::HasKey(MirelSDK::BIManager::LOCAL_BI_LOG_KEY)) return std::nullopt;
    MirelSDK::RijndaelManager::Instance();
    try {
        const std::optional<engine::crypto::Bytes> bytes = engine::crypto::Base64::Decode(
            MirelSDK::Utils::ReadFromLocal(MirelSDK::BIManager::LOCAL_BI_LOG_KEY, ""));
        CSendEvents backup;
        if (!bytes || !backup.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())))
            return std::nullopt;
        return backup;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The analytics manager against the local server: the shipped build settings (for the device cipher),
// the network reported up unless a test says otherwise, the crash reporter not started.
class BiTest : public LocalServerFixture {
protected:
    BiTest() : previousBuiltin_(engine::Application::BuiltinResourcesPath()) {
        engine::Application::SetBuiltinResourcesPath((SourceDir() / "content/builtin").string());
        SettingsAsset<ConfigurationController>::Reset();
        MirelSDK::APIEnvironment::Reachability = [reachability = reachability_] { return *reachability; };
        engine::CrashReporter::Current().Reset();
    }
    ~BiTest() override {
        engine::CrashReporter::Current().Reset();
        SettingsAsset<ConfigurationController>::Reset();
        engine::Application::SetBuiltinResourcesPath(previousBuiltin_);
    }

    static engine::Ref<MirelSDK::BIManager> BI() { return MirelSDK::BIManager::Instance(); }
    static engine::Ref<MirelSDK::StorageManager> Save() { return MirelSDK::StorageManager::Instance(); }
    static std::shared_ptr<MirelSDK::StorageCommon> Account() {
        return Save()->GetStorage<MirelSDK::StorageCommon>();
    }

    // The save manager with its two records, as the storage subsystem starts it.
    static void MakeSaveReady() {
        Save()->Init({std::make_shared<MirelSDK::StorageCommon>(), std::make_shared<StorageDomora>()});
    }
    // The request pipeline created (it takes the reachability now) and the analytics manager started.
    void StartAnalytics() {
        MirelSDK::APIManager::Instance();
        BI();
        Frames(1);
    }
    // The platform's reachability (0 none, 2 local network); the pipeline takes it at its next heartbeat.
    void SetReachability(int reachability) { *reachability_ = reachability; }

    // As after a restart: the analytics manager is gone and the stored settings are read again from disk;
    // `beforeStart` runs between the new manager's creation and its start.
    void Restart(const std::function<void()>& beforeStart = {}) {
        engine::DestroyImmediate(BI()->GetSceneObject());
        engine::Prefs::Reload();
        BI();
        if (beforeStart) beforeStart();
        Frames(1);
    }

    // Steps frames of `dt` until `done` holds or `maxSeconds` of frame time have passed, the wall clock
    // moving on with the frame time; between frames waits on the sockets while a request is in flight.
    bool PlayUntil(const std::function<bool()>& done, float maxSeconds, float dt = 0.25f) {
        const auto step =
            std::chrono::duration_cast<engine::Clock::Duration>(std::chrono::duration<float>(dt));
        bool before = true;
        return TheEngine().RunUntil(
            [&] {
                if (!before) engine::Clock::Advance(step);
                before = false;
                return done();
            },
            static_cast<int>(maxSeconds / dt), dt);
    }
    void Play(float seconds, float dt = 0.25f) {
        PlayUntil([] { return false; }, seconds, dt);
    }

    static BiEventHome GameEvent(int index) {
        BiEventHome event;
        event.mutable_common()->set_level(static_cast<uint32_t>(index));
        return event;
    }

    // The game events the server has received in "/bi" batches, in arrival order.
    std::vector<BiEventHome> ReceivedHomeEvents() {
        std::vector<BiEventHome> events;
        for (const auto& event : Server().Bi().Events()) {
            if (const auto home = std::dynamic_pointer_cast<BiEventHome>(event.payload))
                events.push_back(*home);
        }
        return events;
    }
    // Plays until the server has received `count` game events in all; false when they did not come.
    bool AwaitHomeEvents(size_t count, float maxSeconds = 30) {
        return PlayUntil([&] { return ReceivedHomeEvents().size() >= count; }, maxSeconds);
    }

    static std::vector<BiEvent> Queued() {
        const auto& queue = BI()->EventQueue();
        return {queue.begin(), queue.end()};
    }

private:
    std::shared_ptr<int> reachability_ = std::make_shared<int>(2);
    std::string previousBuiltin_;
};
