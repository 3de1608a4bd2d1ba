/*
 * Takes one purchase through the executable's store, from the offer and its price to a receipt
 * that verifies under the configured key. The fixture makes the tables load from the content
 * folder, and the recording listener keeps what the store delivers. Initialization and purchase
 * are each followed by two frames before their results are read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ExecutableStore.h"
#include "assets/settings/ConfigurationController.h"
#include "assets/tables/TableManager.h"
#include "platform/assets/TextAsset.h"
#include "platform/assets/FileBytes.h"
#include "platform/services/StoreReceipt.h"
#include "support/SettingsFixture.h"

namespace {

using engine::StoreProduct;

struct Recorder : engine::StoreListener {
    void OnStoreInitializeFailed(int) override {}
    // Pending leaves the purchase open, so the test closes it itself with ConfirmPendingPurchase
    // after checking the receipt.
    engine::PurchaseProcessingResult OnStorePurchase(const StoreProduct& product) override {
        delivered.push_back(product);
        return engine::PurchaseProcessingResult::Pending;
    }
    void OnStorePurchaseFailed(const StoreProduct&, int) override {}
    void OnStoreInitialized() override {}

    std::vector<StoreProduct> delivered;
};

// The executable's store over the shipped shop table and build settings.
class ExecutableStoreTest : public SettingsFixture {
protected:
    ExecutableStoreTest() {
        // Set before InitLocation, so that the tables are read through it. A path "a/b" is read
        // from content/a/b.json under the source folder, and a read that yields no bytes gives a
        // null asset.
        MirelSDK::TableManager::SetTextAssetLoader([](const std::string& path) -> std::shared_ptr<engine::TextAsset> {
            auto bytes = engine::FileBytes::Read(SourceDir() / "content" / (path + ".json"));
            return bytes ? std::make_shared<engine::TextAsset>(path, std::move(*bytes), true) : nullptr;
        });
        MirelSDK::TableManager::Instance()->InitLocation("configs");
    }
    // The loader is static and would outlive this fixture, so it is cleared for the next test in
    // the process.
    ~ExecutableStoreTest() override { MirelSDK::TableManager::SetTextAssetLoader(nullptr); }
};

TEST_F(ExecutableStoreTest, OffersTheShopTablesPricesAndGrantsAPurchaseSignedUnderTheSetting) {
    const auto store = ExecutableStore::Make();
    const auto listener = std::make_shared<Recorder>();
    // One id is in the shop table and one is not; the second must still be found by WithID, but
    // not as purchasable.
    store->Initialize({"com.mirelworks.homedeco.gem2", "not.in.the.table"}, listener);
    Frames(2);
    const auto gems = store->WithID("com.mirelworks.homedeco.gem2");
    ASSERT_TRUE(gems && gems->metadata);
    EXPECT_TRUE(gems->availableToPurchase);
    EXPECT_EQ(gems->metadata->localizedPrice, "4.99");
    EXPECT_EQ(gems->metadata->localizedPriceString, "US$4.99");
    EXPECT_EQ(gems->metadata->isoCurrencyCode, "USD");
    EXPECT_FALSE(store->WithID("not.in.the.table")->availableToPurchase);

    store->InitiatePurchase("com.mirelworks.homedeco.gem2");
    Frames(2);
    ASSERT_EQ(listener->delivered.size(), 1u);
    const std::string& key = ConfigurationController::Instance().StoreReceiptKey;
    EXPECT_FALSE(key.empty());
    EXPECT_TRUE(engine::StoreReceipt::Verify(listener->delivered[0].receipt, key));
    store->ConfirmPendingPurchase("com.mirelworks.homedeco.gem2");
}

}  // namespace
