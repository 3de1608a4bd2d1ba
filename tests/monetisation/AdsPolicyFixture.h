#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/bundles/EncryptDecrypt.h"
#include "framework/timing/DelayActionManager.h"
#include "framework/utils/Utils.h"
#include "game/GameTestSupport.h"
#include "game/RoomTestSupport.h"
#include "monetisation/ads/AdsSubsystem.h"
#include "net/account/SDK.h"
#include "platform/engine/Application.h"
#include "platform/services/AdsMediationLocalSdk.h"
#include "platform/services/DeviceInfo.h"
#include "plugins/ads/AdConfig.h"
#include "plugins/ads/AdNetworkPlugin.h"
#include "plugins/ads/AdsManager.h"
#include "plugins/config/AdNetworkConfigInfo.h"
#include "plugins/config/PluginsInfoManager.h"

// The ad policy over the real ads core, the ad network adapter and the ads SDK stand-in (one rewarded
// and one interstitial unit, loaded), against the local server, with the policy's table row given by
// the test, its offer and result windows recorded, and the lobby bar open. Base is the game layer's
// fixture: GameTest, or RoomTest for a room model with the fixture rooms.
template <class Base>
class AdsPolicyFixture : public Base {
protected:
    static constexpr const char* kInterstitialId = "int-1";
    static constexpr const char* kRewardedId = "rew-1";
    static constexpr int kFrameMs = 50;

    struct Offer {
        GamePosition pos;
        int32_t itemId;
        std::vector<std::string> texts;
        AdsSubsystem::Action onFinished;
    };
    struct Result {
        int32_t itemId;
        bool showAmont, showVidoSign;
        std::string title, content;
    };

    explicit AdsPolicyFixture(const std::string& adsRow = kRow) {
        GameLayer::UseTables({{"adsconfig", "[" + adsRow + "]"}});
        EncryptDecrypt::Init();
        std::filesystem::create_directories(this->DataFolder() / "builtin");
        engine::Application::SetBuiltinResourcesPath((this->DataFolder() / "builtin").string());
        MirelSDK::Utils::SetLocalCipher(
            {[](std::string_view plain) { return engine::crypto::Bytes(plain.begin(), plain.end()); },
             [](engine::crypto::ByteView bytes) { return std::string(bytes.begin(), bytes.end()); }});
        SaveAdNetworkRecord();
        engine::DeviceInfo::Update([](engine::DeviceFacts& facts) {
            facts.internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        });
        StartCore();
        Advance(2500);
        policy = NewPolicy();
    }
    ~AdsPolicyFixture() override {
        Mirelkit::SDK::GetInstance().m_AdsManager = nullptr;
        engine::DeviceInfo::Reset();
        MirelSDK::Utils::SetLocalCipher({});
    }

    // Shop cap 2, commit cap 3, voting cap 3, after-purchase cap 2 with 2 copies, node cap 5, no cooldown,
    // no minimum progress.
    static constexpr const char* kRow =
        R"({"id":1,"VAdsShopMax":2,"VAdsShopRewards":"cur,1002,100","VAdsRoomMax":3,"VAdsRoomRewards":"cur,1002,50",)"
        R"("VAdsRatingMax":3,"VAdsRatingRewards":"cur,1001,5","VAdsPurchaseMax":2,"VAdsPurchaseTimes":2,)"
        R"("VAdsNodeMax":5,"XAdsCD":0,"XAdsBGTime":30,"AdsRoom":0})";

    // A policy as at start-up: registered, the table row read and its hooks filled, the lobby bar open.
    std::unique_ptr<AdsSubsystem> NewPolicy() {
        auto made = std::make_unique<AdsSubsystem>();
        made->ToGlobal();
        made->OnGameResReady();
        made->SetRewardScreens(
            {.openOffer =
                 [this](GamePosition pos, int32_t itemId, const std::string& title, const std::string& content,
                        const std::string& tips, const std::string& btnText, AdsSubsystem::Action onFinished) {
                     offers.push_back({pos, itemId, {title, content, tips, btnText}, std::move(onFinished)});
                 },
             .openResult =
                 [this](int32_t itemId, bool showAmont, bool showVidoSign, const std::string& title,
                        const std::string& content) {
                     results.push_back({itemId, showAmont, showVidoSign, title, content});
                 },
             .setGoodsCountShow = [this](int32_t itemId) { storeRefreshes.push_back(itemId); }});
        made->SetTodayCommitCountSource([this] { return todayCommits; });
        made->Open = true;
        return made;
    }

    void SaveAdNetworkRecord() {
        auto record = std::make_shared<Mirelkit::AdNetworkConfigInfo>();
        record->SDKKey = "test-sdk-key";
        record->AndroidInterstitialPlacementsWithEcpmFloor = {{kInterstitialId, "1"}};
        record->AndroidRewardedPlacementsWithEcpmFloor = {{kRewardedId, "1"}};
        Mirelkit::PluginConfigInfo info;
        info.Set(record->pluginName, record);
        Mirelkit::PluginsInfoManager::SaveToResourceJson(info);
    }

    void StartCore() {
        plugins = std::make_unique<Mirelkit::PluginsInfoManager>();
        adConfig = std::make_unique<Mirelkit::AdConfig>(*plugins);
        core = Mirelkit::AdsManager::Create(
            {dispatcher, [this]() -> Mirelkit::AdConfig& { return *adConfig; },
             [this](std::shared_ptr<Mirelkit::AdsEventDispatcher> reportTo) {
                 adapter = std::make_shared<Mirelkit::AdNetworkPlugin>(reportTo, *plugins, sdkHeld, debounce);
                 return adapter;
             }});
        core->Initialize(false);
        Mirelkit::SDK::GetInstance().m_AdsManager = core;
    }

    // Frames of 50 ms on the engine and the load debounce's clock.
    void Advance(int ms) {
        for (int elapsed = 0; elapsed < ms; elapsed += kFrameMs) {
            now += kFrameMs;
            this->Frames(1, kFrameMs / 1000.0f);
        }
    }

    // Scripts the next rewarded show: earned, or closed early; then lets the unit load again.
    void NextVideo(bool earned) {
        using Step = engine::AdsMediationLocalSdk::ShowStep;
        sdk.ScriptShows(kRewardedId, {0, earned ? std::vector<Step>{Step::Reward, Step::Hidden}
                                                : std::vector<Step>{Step::Hidden}});
    }
    // Plays a rewarded video of `pos` to its end; false when the policy refused it.
    bool Watch(GamePosition pos, bool earned = true, AdsSubsystem::Action onFinished = nullptr) {
        NextVideo(earned);
        if (!policy->TryShowRewardedVideo(pos, std::move(onFinished))) return false;
        Advance(2500);
        return true;
    }
    void CloseInterstitialShows() {
        using Step = engine::AdsMediationLocalSdk::ShowStep;
        sdk.ScriptShows(kInterstitialId, {0, {Step::Hidden}});
    }

    static int Counter(const std::string& name) { return engine::Prefs::GetInt("ads_counter_" + name, -1); }

    std::shared_ptr<engine::AdsMediationLocalSdk> sdkHeld = std::make_shared<engine::AdsMediationLocalSdk>();
    engine::AdsMediationLocalSdk& sdk = *sdkHeld;
    std::atomic<int64_t> now{1'000'000};
    MirelSDK::DelayActionManager debounce{[this] { return now.load(); }};
    std::shared_ptr<Mirelkit::AdsEventDispatcher> dispatcher = std::make_shared<Mirelkit::AdsEventDispatcher>();
    std::unique_ptr<Mirelkit::PluginsInfoManager> plugins;
    std::unique_ptr<Mirelkit::AdConfig> adConfig;
    std::shared_ptr<Mirelkit::AdNetworkPlugin> adapter;
    std::shared_ptr<Mirelkit::AdsManager> core;
    std::unique_ptr<AdsSubsystem> policy;
    uint32_t todayCommits = 0;
    std::vector<Offer> offers;
    std::vector<Result> results;
    std::vector<int32_t> storeRefreshes;
};

using AdsPolicyTest = AdsPolicyFixture<GameTest>;
