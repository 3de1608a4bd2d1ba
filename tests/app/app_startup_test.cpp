#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/ClientStartup.h"
#include "app/MyMain.h"
#include "app/SDKManagerPack.h"
#include "assets/resources/ResourcesManager.h"
#include "assets/tables/TableManager.h"
#include "assets/version/VersionManager.h"
#include "assets/download/DownloadManager.h"
#include "assets/pictures/CachedTexture2dManager.h"
#include "framework/SceneObjectFactory.h"
#include "framework/render/CameraTextureVisitor.h"
#include "framework/events/EventManager.h"
#include "framework/events/SceneSubject.h"
#include "framework/events/sdkevents/PushInstanceIdReceived.h"
#include "net/account/AccountManager.h"
#include "net/account/SDK.h"
#include "net/api/APIManager.h"
#include "net/save/LocalSave.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AppServices.h"
#include "platform/services/DeepLinks.h"
#include "platform/services/DeviceInfo.h"
#include "plugins/ads/AdsManager.h"
#include "plugins/services/ServicesPlugin.h"
#include "support/SettingsFixture.h"
#include "ui/loading/UIGameLoadController.h"
#include "ui/UIRoot.h"

namespace {

using MirelSDK::Manager;

constexpr const char* kAdvertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";

// The client as the executable starts it, on the shipped content; the package folder and the device's
// advertising id are put back afterwards.
class ClientStartupTest : public SettingsFixture {
protected:
    ClientStartupTest() : packageFolder_(engine::Application::StreamingAssetsPath()) {
        engine::DeviceInfo::Update([](engine::DeviceFacts& facts) {
            facts.advertisingId = {kAdvertisingId, true, ""};
        });
    }
    ~ClientStartupTest() override {
        engine::Application::SetStreamingAssetsPath(packageFolder_);
        engine::DeviceInfo::Reset();
    }

    // Prepares the engine, wakes the start-up object and runs the first frames.
    engine::Ref<MyMain> StartClient() {
        EXPECT_TRUE(ClientStartup::Prepare(SourceDir() / "content"));
        engine::Ref<MyMain> main = engine::SceneObject::Create("GameRoot")->AddComponent<MyMain>();
        Frames(2);
        return main;
    }

    // Frames until `done`, for at most kPlaySeconds of wall time: the ads adapter spaces its loads on the
    // steady clock.
    bool PlayForAWhileUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + kPlaySeconds;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
        }
        return true;
    }

    static engine::Ref<engine::SceneObject> LoadingScreen() {
        const engine::Ref<engine::Transform> root = UIRoot::Instance()->mRoot->GetTransform();
        for (int i = 0; i < root->ChildCount(); ++i) {
            const engine::Ref<engine::SceneObject> child = root->GetChild(i)->GetSceneObject();
            if (child->GetComponent<UIGameLoadController>()) return child;
        }
        return {};
    }

private:
    static constexpr std::chrono::seconds kPlaySeconds{10};

    std::string packageFolder_;
};

TEST_F(ClientStartupTest, AFullStartUpBringsUpTheFrameworkTheSaveAndTheLoadingScreen) {
    const engine::Ref<MyMain> main = StartClient();
    ASSERT_FALSE(main->StartupFailed());

    // The SDK host object carries the loader, the version manager and the event container, and their
    // Instance adopted them: the version manager's own start-up (the built-in version file) never ran.
    const SDKManagerPack& pack = GlobalSystem<SDKManagerPack>::Registered();
    const engine::Ref<engine::SceneObject> host = pack.HostObject();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->Name(), "SDKManagerPack");
    EXPECT_EQ(host->GetTransform()->Parent(), SceneObjectFactory::GetDefaultRoot());
    EXPECT_TRUE(host->KeptAcrossLoads());
    EXPECT_EQ(Manager<MirelSDK::ResourcesManager>::Instance()->GetSceneObject(), host);
    EXPECT_EQ(Manager<VersionManager>::Instance()->GetSceneObject(), host);
    EXPECT_EQ(Manager<VersionManager>::Instance()->GetLocalVersion(), nullptr);
    EXPECT_TRUE(host->GetComponent<MirelSDK::SceneSubject>());
    EXPECT_EQ(Manager<MirelSDK::TableManager>::Instance()->tableLocation, "configs");

    // The save, the account and the request manager came up, in that order of registration.
    EXPECT_TRUE(Manager<MirelSDK::StorageManager>::Instance()->Inited());
    EXPECT_TRUE(Manager<MirelSDK::AccountManager>::Instance()->Inited());
    EXPECT_TRUE(Manager<MirelSDK::APIManager>::Instance()->Inited());

    EXPECT_TRUE(LoadingScreen());

    // The advertising id is kept as answered and logged masked.
    ASSERT_TRUE(pack.AdvertisingId);
    EXPECT_EQ(*pack.AdvertisingId, kAdvertisingId);
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Info,
                                       "advertisingId ********************************000d True "));
    EXPECT_FALSE(CapturedLog().Contains(engine::LogLevel::Info, kAdvertisingId));
    EXPECT_EQ(CapturedLog().Count(engine::LogLevel::Error), 0);
}

TEST_F(ClientStartupTest, ACorruptedStoredSaveStillEndsInAStartedClientWithADefaultSave) {
    engine::Prefs::SetString(MirelSDK::LocalSave::kStorageData, "%%% not a save %%%");
    engine::Prefs::SetString(MirelSDK::LocalSave::kStorageVersion, "QUJD");
    engine::Prefs::Save();

    const engine::Ref<MyMain> main = StartClient();

    ASSERT_FALSE(main->StartupFailed());
    const engine::Ref<MirelSDK::StorageManager> save = Manager<MirelSDK::StorageManager>::Instance();
    EXPECT_TRUE(save->Inited());
    // From version 0: the start-up's clearing of the finished-analytics list, and the device id that the
    // first analytics event (the loading screen's launch event) records.
    EXPECT_EQ(save->LocalVersion(), 2u);
    ASSERT_TRUE(save->GetStorage<MirelSDK::StorageCommon>());
    EXPECT_EQ(save->GetStorage<MirelSDK::StorageCommon>()->PlayerId(), 0u);
    ASSERT_TRUE(save->GetStorage<StorageDomora>());
    EXPECT_TRUE(engine::Prefs::HasKey(std::string(MirelSDK::LocalSave::kStorageData) +
                                      MirelSDK::LocalSave::kBackupSuffix));
    EXPECT_TRUE(Manager<MirelSDK::APIManager>::Instance()->Inited());
    EXPECT_TRUE(LoadingScreen());
}

// Released, the pack takes its host object with it: the next read of a manager makes a hidden host.
TEST_F(ClientStartupTest, ShutdownRemovesTheHostObjectWithItsManagers) {
    engine::Ref<MyMain> main = StartClient();
    const engine::Ref<engine::SceneObject> host = GlobalSystem<SDKManagerPack>::Registered().HostObject();

    engine::DestroyImmediate(main);
    Frames(1);

    EXPECT_FALSE(host);
    const engine::Ref<MirelSDK::ResourcesManager> loader = Manager<MirelSDK::ResourcesManager>::Instance();
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->GetSceneObject()->Name(), "MirelSDK.ResourcesManager (Singleton)");
    // Every SDK singleton's host follows the one rule, also those of classes outside the SDK namespace.
    EXPECT_EQ(Manager<VersionManager>::Instance()->GetSceneObject()->Name(), "MirelSDK.VersionManager (Singleton)");
    EXPECT_EQ(Manager<DownloadManager>::Instance()->GetSceneObject()->Name(),
              "MirelSDK.DownloadManager (Singleton)");
    EXPECT_EQ(Manager<CachedTexture2dManager>::Instance()->GetSceneObject()->Name(),
              "MirelSDK.CachedTexture2dManager (Singleton)");
}

// A client started again in the same process starts its ads afresh over the ads SDK of its own start, and
// a rewarded video plays there.
TEST_F(ClientStartupTest, AClientStartedAgainAfterAStopPlaysARewardedVideo) {
    Mirelkit::SDK& plugins = Mirelkit::SDK::GetInstance();
    engine::Ref<MyMain> main = StartClient();
    ASSERT_TRUE(plugins.m_AdsManager);
    engine::DestroyImmediate(main);
    Frames(1);
    EXPECT_FALSE(plugins.m_Initialized || plugins.m_AdsManager || plugins.iapManager) << "the run let go of its plug-ins";

    main = StartClient();
    ASSERT_TRUE(plugins.m_AdsManager);
    ASSERT_TRUE(PlayForAWhileUntil([&] { return plugins.m_AdsManager->IsRewardReady(); })) << "no rewarded ad loaded";
    bool rewarded = false;
    plugins.m_AdsManager->PlayReward([&] { rewarded = true; });
    EXPECT_TRUE(PlayForAWhileUntil([&] { return rewarded; })) << "the video's reward never came";
}

// A stopped run lets go of the plug-ins' kept objects and listeners, so a client started again in the
// same process has one of each and raises each push token and deep link once.
TEST_F(ClientStartupTest, AClientStartedAgainHasOneOfEachPluginObjectAndRaisesEachEventOnce) {
    engine::Ref<MyMain> main = StartClient();
    engine::DestroyImmediate(main);
    Frames(1);
    main = StartClient();
    Frames(2);

    const auto rootsNamed = [](const std::string& name) {
        int count = 0;
        for (const auto& root : engine::SceneManager::GetRootSceneObjects()) count += root->Name() == name;
        return count;
    };
    EXPECT_EQ(rootsNamed(Mirelkit::ServicesPlugin::kInitializerName), 1);
    EXPECT_EQ(rootsNamed("AttributionAgent"), 1);
    EXPECT_EQ(engine::DeepLinks::Current().linkActivated.Count(), 1u);

    int tokens = 0;
    const auto tokenHandler =
        MirelSDK::EventManager::Instance().Subscribe<MirelSDK::SDKEvents::PushInstanceIdReceived>(
            std::function<void(const MirelSDK::SDKEvents::PushInstanceIdReceived&)>([&](const auto&) { ++tokens; }));
    engine::AppServices::Current().tokenReceived.Raise("push-token");
    MirelSDK::EventManager::Instance().Unsubscribe<MirelSDK::SDKEvents::PushInstanceIdReceived>(tokenHandler);
    EXPECT_EQ(tokens, 1);
}

}  // namespace

TEST_F(ClientStartupTest, TheMainSceneHoldsTheCameraTheRoomsAreSeenThrough) {
    ASSERT_TRUE(ClientStartup::Prepare(SourceDir() / "content"));
    EXPECT_FALSE(engine::Camera::Main());
    engine::SceneManager::LoadScene(UIGameLoadController::kMainScene);
    Frames(1);
    const engine::Ref<engine::Camera> camera = engine::Camera::Main();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->GetSceneObject()->Name(), ClientStartup::kMainCameraName);
    EXPECT_FALSE(camera->Orthographic());
    EXPECT_TRUE(camera->GetSceneObject()->GetComponent<CameraTextureVisitor>());
}
