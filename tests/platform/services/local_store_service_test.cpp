/*
 * Drives the local store from scripted offers through initialisation to purchases, and checks what
 * reaches its listener. The fixture gives a store its receipt key and offers, then registers three
 * ids with one recording listener and runs frames, because results arrive in a later frame than
 * the call. Tests compare the recorded events and delivered products with the store's own lists. A
 * purchase answered as pending is also followed into a second store object, which has to find it
 * again and deliver it until it is confirmed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/json/Json.h"
#include "platform/services/LocalStoreService.h"
#include "platform/services/StoreReceipt.h"
#include "support/EngineFixture.h"

namespace {

using engine::LocalStoreService;
using engine::PurchaseProcessingResult;
using engine::StoreProduct;

constexpr const char* kKey = "test-receipt-key";

// Records what the store tells it and answers purchases as told.
struct RecordingListener : engine::StoreListener {
    void OnStoreInitializeFailed(int reason) override {
        events.push_back("init failed " + std::to_string(reason));
    }
    PurchaseProcessingResult OnStorePurchase(const StoreProduct& product) override {
        events.push_back("purchase " + product.id);
        // Stored by value, so a test can still read the receipt and transaction id after the
        // callback's reference has gone.
        delivered.push_back(product);
        return answer;
    }
    void OnStorePurchaseFailed(const StoreProduct& product, int reason) override {
        events.push_back("failed " + product.id + " " + std::to_string(reason));
    }
    void OnStoreInitialized() override { events.push_back("initialized"); }

    // Read when a purchase is delivered, so a test sets it before running those frames. Complete
    // settles the purchase at once; Pending leaves it in the store's list until it is confirmed.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    std::vector<std::string> events;
    std::vector<StoreProduct> delivered;
};

class LocalStoreServiceTest : public EngineFixture {
protected:
    // Gives offers to two of the three ids that Start registers: one on sale, one withdrawn and
    // without metadata. "unknown" has no offer, so it covers a registered id the store knows
    // nothing about.
    std::shared_ptr<LocalStoreService> MakeStore() {
        auto store = std::make_shared<LocalStoreService>();
        store->SetReceiptKey(kKey);
        LocalStoreService::Offer gems;
        gems.localizedPrice = "1.99";
        gems.localizedPriceString = "US$1.99";
        store->SetOffer("gems_1", gems);
        LocalStoreService::Offer withdrawn;
        withdrawn.localizedPrice = "4.99";
        withdrawn.availableToPurchase = false;
        withdrawn.hasMetadata = false;
        store->SetOffer("old_pack", withdrawn);
        return store;
    }
    void Start(LocalStoreService& store) {
        // Compared with a count rather than with zero, because a test may call Start twice on the
        // same listener.
        const size_t before = listener->events.size();
        store.Initialize({"gems_1", "old_pack", "unknown"}, listener);
        EXPECT_EQ(listener->events.size(), before) << "results come in a later frame";
        Frames(2);
    }

    // Shared by the stores one test makes, so events of a restarted store land in the same list
    // unless the test clears it.
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

TEST_F(LocalStoreServiceTest, InitialisationListsTheRegisteredProductsOrFailsAsScripted) {
    auto store = MakeStore();
    // The scripted failure is used up by one initialisation: the second Start below succeeds
    // without resetting it.
    store->FailNextInitialize(1);
    Start(*store);
    EXPECT_EQ(listener->events, std::vector<std::string>{"init failed 1"});
    EXPECT_TRUE(store->Products().empty());

    Start(*store);
    EXPECT_EQ(listener->events.back(), "initialized");
    const auto products = store->Products();
    // Products keep the order of the registered ids, so index 0 is gems_1, 1 is old_pack and 2 is
    // unknown. The assertion stops the test before a short list is indexed.
    ASSERT_EQ(products.size(), 3u);
    EXPECT_TRUE(products[0].availableToPurchase);
    ASSERT_TRUE(products[0].metadata);
    EXPECT_EQ(products[0].metadata->localizedPrice, "1.99");
    EXPECT_EQ(products[0].metadata->isoCurrencyCode, "USD");
    EXPECT_FALSE(products[1].availableToPurchase);
    EXPECT_FALSE(products[1].metadata);
    EXPECT_FALSE(products[2].availableToPurchase);
    EXPECT_FALSE(store->WithID("never_registered"));
}

TEST_F(LocalStoreServiceTest, APurchaseIsDeliveredWithASignedReceiptAndCompletes) {
    auto store = MakeStore();
    Start(*store);
    store->InitiatePurchase("gems_1");
    Frames(2);

    ASSERT_EQ(listener->delivered.size(), 1u);
    const StoreProduct& product = listener->delivered[0];
    const auto receipt = engine::StoreReceipt::Verify(product.receipt, kKey);
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->productId, "gems_1");
    EXPECT_EQ(receipt->orderId, product.transactionID);
    // The same receipt is refused under a different key, so the success above depends on the key
    // and not only on the receipt's form.
    EXPECT_FALSE(engine::StoreReceipt::Verify(product.receipt, "another-key"));
    EXPECT_TRUE(store->Pending().empty());
}

TEST_F(LocalStoreServiceTest, APendingPurchaseStaysOwnedAcrossProcessesUntilConfirmed) {
    listener->answer = PurchaseProcessingResult::Pending;
    auto store = MakeStore();
    Start(*store);
    store->InitiatePurchase("gems_1");
    Frames(2);
    ASSERT_EQ(store->Pending().size(), 1u);
    // The struct keyword is needed because stat is also the name of the function called below.
    struct stat status {};
    const std::string pendingFile =
        engine::Application::PersistentDataPath() + "/" + LocalStoreService::kPendingFileName;
    ASSERT_EQ(stat(pendingFile.c_str(), &status), 0);
    // The mask drops the file type bits and keeps the permissions; 0600 is read and write for the
    // owner only.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "its receipts are the owner's alone";
    const std::string orderId = store->Pending()[0].orderId;
    store->InitiatePurchase("gems_1");
    Frames(2);
    // A product still pending cannot be bought again: the second attempt fails with reason 1
    // instead of being delivered twice.
    EXPECT_EQ(listener->events.back(), "failed gems_1 1");

    auto restarted = MakeStore();
    listener->events.clear();
    Start(*restarted);
    // The new store delivers the open purchase by itself, after reporting that it is initialised.
    // The listener still answers Pending, so this delivery does not settle it.
    EXPECT_EQ(listener->events, (std::vector<std::string>{"initialized", "purchase gems_1"}));
    EXPECT_EQ(listener->delivered.back().transactionID, orderId);

    restarted->ConfirmPendingPurchase("gems_1");
    // A third store, not even initialised, sees no pending purchase, so the confirmation has
    // reached what outlives a store object.
    EXPECT_TRUE(MakeStore()->Pending().empty());
}

TEST_F(LocalStoreServiceTest, PurchasesFailAsScriptedOrWhenNotOffered) {
    auto store = MakeStore();
    Start(*store);
    store->FailNextPurchase("gems_1", 4);
    for (const char* id : {"gems_1", "old_pack", "unknown"}) store->InitiatePurchase(id);
    Frames(2);
    // Skips the leading "initialized" event. Reason 4 is the scripted one; the withdrawn and the
    // unknown product both fail with 2.
    EXPECT_EQ(std::vector<std::string>(listener->events.begin() + 1, listener->events.end()),
              (std::vector<std::string>{"failed gems_1 4", "failed old_pack 2", "failed unknown 2"}));
    EXPECT_EQ(store->Calls().back(), (LocalStoreService::Call{"InitiatePurchase", "unknown"}));
}

}  // namespace

namespace {

TEST_F(LocalStoreServiceTest, TheOwnedPurchasesAreListedAsTheDeviceListsThem) {
    EXPECT_EQ(LocalStoreService::OwnedPurchasesText(), "[]");
    listener->answer = PurchaseProcessingResult::Pending;
    auto store = MakeStore();
    Start(*store);
    store->InitiatePurchase("gems_1");
    Frames(2);
    const auto owned = engine::json::Parse(LocalStoreService::OwnedPurchasesText());
    ASSERT_EQ(owned.size(), 1u);
    // An entry holds its purchase data as JSON text inside a string, hence the second parse. That
    // same string must also verify as a receipt.
    const auto data = engine::json::Parse(owned[0].at("json").get<std::string>());
    EXPECT_EQ(data.at("orderId"), store->Pending().at(0).orderId);
    EXPECT_EQ(data.at("productId"), "gems_1");
    EXPECT_TRUE(engine::StoreReceipt::Verify(owned[0].at("json").get<std::string>(), kKey));
}

}  // namespace
