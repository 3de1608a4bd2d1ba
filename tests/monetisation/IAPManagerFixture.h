#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analytics/schema/bi.pb.h"
#include "framework/device/MirelNativeBridge.h"
#include "framework/text/Culture.h"
#include "assets/tables/TableManager.h"
#include "framework/timing/TimerManager.h"
#include "framework/utils/Utils.h"
#include "monetisation/IAPSubSystem.h"
#include "monetisation/IAPUtils.h"
#include "monetisation/iap/IAPManager.h"
#include "net/account/IDataStatProvider.h"
#include "net/account/SDK.h"
#include "net/save/RijndaelManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/LocalNativeBridge.h"
#include "platform/services/LocalStoreService.h"
#include "support/BiTest.h"

namespace iaptest {

constexpr const char* kReceiptKey = "test-receipt-key";
constexpr const char* kGems = "gems_1";
constexpr const char* kGems2 = "gems_2";
// Registered with the store, not offered for purchase.
constexpr const char* kWithdrawn = "old_pack";

struct Outcome {
    bool success;
    std::string productId;
    bool hasProduct;
    int reason;
    std::string transactionId;
    bool operator==(const Outcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{" << o.success << " " << o.productId << " " << o.hasProduct << " " << o.reason << " '"
               << o.transactionId << "'}";
}

// One purchase step as analytics received it.
struct Step {
    int step;
    std::string productId;
    std::string paymentId;
    std::string data;
};

// Keeps what the revenue report tracks.
struct TrackingProvider : Mirelkit::IDataStatProvider {
    void DisposePlugin(const std::string&) override {}
    void Initialize() override {}
    void TrackEvent(const std::string& eventId, int64_t time, const std::string& info) override {
        tracked.push_back(eventId + " " + std::to_string(time) + " " + info);
    }
    std::string GetTrackeeID() override { return ""; }
    std::string GetTrackerUrl(const std::string&) override { return ""; }
    std::string GetInviteCode() override { return ""; }
    void SetPartnerParameter(const std::string&, const std::string&) override {}

    std::vector<std::string> tracked;
};

// The purchase manager against the local server, logged in, over the local store (products "gems_1" at
// 1.99 US dollars, "gems_2" at 4.99 without metadata, "old_pack" not for sale) and the local native
// bridge, both providers tracking the revenue report.
class IAPManagerTest : public BiTest {
protected:
    IAPManagerTest() : previousCulture_(Culture::Current()) {
        Culture::SetCurrent(Culture::Invariant());
        MirelSDK::RijndaelManager::Instance();
        player = SeedLogin().playerId;
        MakeSaveReady();
        StartAnalytics();
        Server().Payments().SetReceiptKey(kReceiptKey);
        MirelSDK::MirelNativeBridge::Reset();
        engine::NativeBridge::SetCurrent(bridge);
        Mirelkit::SDK::GetInstance().dataProvider = attribution;
        Mirelkit::SDK::GetInstance().servicesProvider = services;
        ResetCurrency();
        NewStore();
    }
    ~IAPManagerTest() override {
        manager.reset();
        Mirelkit::SDK::GetInstance().dataProvider = nullptr;
        Mirelkit::SDK::GetInstance().servicesProvider = nullptr;
        engine::StoreService::SetCurrent(nullptr);
        engine::NativeBridge::SetCurrent(nullptr);
        MirelSDK::MirelNativeBridge::Reset();
        ResetCurrency();
        Culture::SetCurrent(previousCulture_);
    }

    static void ResetCurrency() {
        MirelSDK::IAPUtils::DeviceCurrencyCode = "USD";
        MirelSDK::IAPUtils::DeviceCurrencySymbol = "US$";
        MirelSDK::IAPUtils::Has_Inited = false;
    }

    // A new local store, made current.
    void NewStore() {
        store = std::make_shared<engine::LocalStoreService>();
        store->SetReceiptKey(kReceiptKey);
        engine::LocalStoreService::Offer gems;
        gems.localizedPrice = "1.99";
        gems.localizedPriceString = "US$1.99";
        store->SetOffer(kGems, gems);
        engine::LocalStoreService::Offer plain;
        plain.localizedPrice = "4.99";
        plain.hasMetadata = false;
        store->SetOffer(kGems2, plain);
        engine::LocalStoreService::Offer withdrawn;
        withdrawn.availableToPurchase = false;
        store->SetOffer(kWithdrawn, withdrawn);
        engine::StoreService::SetCurrent(store);
    }
    // The store offers every shop pack at "US$" and its table price; those in `withoutMetadata` without
    // a price text.
    void OfferShopPacks(const std::set<std::string>& withoutMetadata = {}) {
        for (const TableShop& row : MirelSDK::TableManager::Instance()->GetTable<TableShop>()) {
            engine::LocalStoreService::Offer offer;
            offer.localizedPrice = row.price;
            offer.localizedPriceString = "US$" + row.price;
            offer.hasMetadata = !withoutMetadata.contains(row.product_id);
            store->SetOffer(row.product_id, offer);
        }
    }
    // A new manager, and the game's purchase entry `iap` loaded over it as the start-up loading screen does.
    void StartPurchaseEntry(IAPSubSystem& iap) {
        manager = MirelSDK::IAPManager::Create();
        Mirelkit::SDK::GetInstance().iapManager = manager;
        MirelSDK::TimerManager::Instance()->StartRoutine(iap.GameStartLoad(0, 1));
        Frames(2);
    }
    // A new manager, initialised with the three products; the store answers two frames later.
    void StartManager() {
        manager = MirelSDK::IAPManager::Create();
        manager->Init({kGems, kGems2, kWithdrawn});
        Frames(2);
    }
    // As after the app ended: manager and store gone, the stored settings read again from disk, then a
    // new store and a new manager started.
    void Restart() {
        manager.reset();
        engine::Prefs::Reload();
        NewStore();
        StartManager();
    }

    MirelSDK::IAPManager::PurchaseCallback Record() {
        return [this](bool success, const std::string& productId,
                      const std::optional<engine::StoreProduct>& product, int reason,
                      const std::string& transactionId) {
            outcomes.push_back({success, productId, product.has_value(), reason, transactionId});
        };
    }
    bool UntilOutcomes(size_t count) {
        return PlayUntil([&] { return outcomes.size() >= count; }, 30);
    }
    bool UntilJournalEmpty() {
        return PlayUntil([&] { return manager->UnfulfilledPayments().empty(); }, 30);
    }

    const MirelSDK::UnfulfilledPayment* Entry(const std::string& productId) const {
        return manager->UnfulfilledPayments().Find(productId);
    }
    static std::string StoredJournal() {
        return MirelSDK::Utils::ReadFromLocal(MirelSDK::IAPManager::UNFULFILLED_PAYMENTS_KEY, "(none)");
    }
    static void StoreJournal(const std::string& json) {
        MirelSDK::Utils::SaveToLocal(MirelSDK::IAPManager::UNFULFILLED_PAYMENTS_KEY, json);
    }
    // The device lists one owned purchase.
    void Owns(const std::string& productId, const std::string& orderId) {
        bridge->SetAnswer("getPurchased", R"([{"json":"{\"orderId\":\")" + orderId +
                                              R"(\",\"productId\":\")" + productId + R"(\"}"}])");
    }

    size_t Sent(const std::string& requestType) {
        return Transport().RequestsTo(localserver::LocalGameServer::PathOf(requestType)).size();
    }

    // Every purchase step analytics has: those the server received, then those still queued.
    std::vector<Step> Steps() {
        std::vector<Step> steps;
        const auto add = [&](const BiEventCommon& common) {
            if (!common.has_iap_detail()) return;
            const auto& detail = common.iap_detail();
            steps.push_back({detail.iap_step(), detail.product_id(), detail.payment_id(), detail.data()});
        };
        for (const auto& event : Server().Bi().Events()) {
            if (const auto common = std::dynamic_pointer_cast<BiEventCommon>(event.payload)) add(*common);
        }
        for (const BiEvent& event : Queued()) {
            BiEventCommon common;
            if (common.ParseFromString(event.payload())) add(common);
        }
        return steps;
    }
    // The data of the Failure steps, in order.
    std::vector<std::string> Failures() {
        std::vector<std::string> data;
        for (const Step& step : Steps()) {
            if (step.step == BiEventCommon::IAP_STEP_FAILURE) data.push_back(step.data);
        }
        return data;
    }
    size_t StoreCalls(const std::string& name, const std::string& argument = kGems) const {
        return static_cast<size_t>(std::ranges::count(store->Calls(), engine::LocalStoreService::Call{name, argument}));
    }

    std::shared_ptr<engine::LocalNativeBridge> bridge = std::make_shared<engine::LocalNativeBridge>();
    std::shared_ptr<engine::LocalStoreService> store;
    std::shared_ptr<MirelSDK::IAPManager> manager;
    std::shared_ptr<TrackingProvider> attribution = std::make_shared<TrackingProvider>();
    std::shared_ptr<TrackingProvider> services = std::make_shared<TrackingProvider>();
    std::vector<Outcome> outcomes;
    int64_t player = 0;

private:
    const Culture previousCulture_;
};

}  // namespace iaptest
