#pragma once

#include <map>
#include <set>
#include <string>

#include "BundlePacker.h"
#include "IAPManagerFixture.h"
#include "assets/bundles/EncryptDecrypt.h"
#include "assets/bundles/FilePathTools.h"
#include "assets/resources/ResourcesManager.h"
#include "assets/settings/ConfigurationController.h"
#include "assets/settings/SettingsAsset.h"
#include "framework/GlobalData.h"
#include "framework/RoutineManager.h"
#include "game/GameTestSupport.h"
#include "monetisation/IAPSubSystem.h"
#include "platform/assets/FileBytes.h"
#include "platform/ui/EventSystem.h"
#include "ui/BackEventManager.h"
#include "ui/window/UIManager.h"

namespace iaptest {

// The shipped windows (with the extra files a test gives, by path below the bundles) over the shipped
// tables, the local store offering every shop pack at "US$" and its table price (the packs named in
// `withoutMetadata` without a price text), and the purchase entry started as the loading screen starts
// it, against the local server.
class IAPWindowsTest : public IAPManagerTest {
protected:
    using Files = std::map<std::string, std::string>;

    explicit IAPWindowsTest(const Files& extra = {}, const std::set<std::string>& withoutMetadata = {}) {
        for (const auto& [relative, text] : extra)
            engine::FileBytes::Write(DataFolder() / "extra" / relative, engine::crypto::AsBytes(text));
        // The bundles' key from the shipped settings, whatever an earlier test left.
        SettingsAsset<ConfigurationController>::Reset();
        EncryptDecrypt::Init();
        bundlepack::BundlePacker::Pack({SourceDir() / "content", FilePathTools::DownloadFolder(),
                                        {"builtin", "configs", "models", "streaming"}});
        if (!extra.empty()) bundlepack::BundlePacker::Pack({DataFolder() / "extra", FilePathTools::DownloadFolder(), {}});
        EXPECT_TRUE(GlobalData::g_pathFile.LoadPathFileOther(
            (SourceDir() / "content/streaming" / PathFile::PathFileOtherName).string()));
        resources = engine::SceneObject::Create("SDK host")->AddComponent<MirelSDK::ResourcesManager>();
        routines.ToGlobal();
        routines.Init();
        back.ToGlobal();
        back.Init();
        GameLayer::UseTables({});
        OfferShopPacks(withoutMetadata);
        iap.ToGlobal();
        StartPurchaseEntry(iap);
    }
    ~IAPWindowsTest() override {
        Mirelkit::SDK::GetInstance().iapManager = nullptr;
        GlobalData::g_pathFile.DicPathFileOther.clear();
        IAPSubSystem::Instance = nullptr;
        back.Release();
        routines.Release();
        engine::EventSystem::SetInputEnabled(true);
    }

    GameLayer game;
    IAPSubSystem iap;
    RoutineManager routines;
    BackEventManager back;
    engine::Ref<MirelSDK::ResourcesManager> resources;
};

}  // namespace iaptest
