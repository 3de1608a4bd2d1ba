/*
 * Checks what starting the purchase manager does before anything is bought. Owned purchases from
 * the store are merged into the stored journal, the store is initialised and retried on failure,
 * and the first usable product sets the device currency. The currency lives in static fields and
 * the journal in preferences, so tests that loop over cases reset them and take a new store each
 * time. The last test covers the decimal formatter on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IAPManagerFixture.h"
#include "monetisation/iap/PriceText.h"

namespace iaptest {
namespace {

using MirelSDK::IAPUtils;
using MirelSDK::PaymentStatus;
using MirelSDK::PriceText;

TEST_F(IAPManagerTest, AnOwnedPurchaseBecomesAPreparedEntryWithItsReceipt) {
    Owns(kGems, "GPA.1");
    StartManager();
    ASSERT_TRUE(manager->IsInitialized());
    const auto* entry = Entry(kGems);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->PaymentId, "");
    EXPECT_EQ(entry->TransactionId, "GPA.1");
    EXPECT_EQ(entry->Status, PaymentStatus::PREPARED);
    EXPECT_TRUE(manager->IsProductAlreadyOwned(kGems));
    // The comparison is exact, so it fixes the field order as well as the values. The receipt is
    // JSON inside a JSON string, and its payload is JSON inside that, hence the three backslashes
    // at the deepest level.
    EXPECT_EQ(StoredJournal(),
              R"({"gems_1":{"PaymentId":"","ProductId":"gems_1","TransactionId":"GPA.1","Status":0,)"
              R"("Receipt":"{\"Store\":\"GooglePlay\",\"TransactionID\":\"GPA.1\",)"
              R"(\"Payload\":\"{\\\"orderId\\\":\\\"GPA.1\\\",\\\"productId\\\":\\\"gems_1\\\"}\"}"}})");
}

TEST_F(IAPManagerTest, AnOwnedPurchaseOfAnEntryKeepsItsStatusAndPaymentId) {
    // gems_2 is stored first on purpose: the key check below then shows that loading and merging
    // keep the stored order, where sorting would put gems_1 in front.
    StoreJournal(R"({"gems_2":{"PaymentId":"p-2","ProductId":"gems_2","TransactionId":"","Status":0,"Receipt":""},)"
                 R"("gems_1":{"PaymentId":"p-1","ProductId":"gems_1","TransactionId":"GPA.0","Status":1,"Receipt":"r"}})");
    Owns(kGems, "GPA.2");
    StartManager();
    const auto* entry = Entry(kGems);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->PaymentId, "p-1");
    EXPECT_EQ(entry->Status, PaymentStatus::BEFORE_VERIFIED);
    // Only the transaction id follows the store, from GPA.0 to GPA.2; the payment id and status
    // belong to the server exchange and stay.
    EXPECT_EQ(entry->TransactionId, "GPA.2");
    EXPECT_EQ(manager->UnfulfilledPayments().Keys(), (std::vector<std::string>{kGems2, kGems}));
    std::string paymentId;
    EXPECT_TRUE(manager->GetPaymentId(kGems2, paymentId));
    EXPECT_EQ(paymentId, "p-2");
    EXPECT_FALSE(manager->GetPaymentId("none", paymentId));
    // A failed lookup empties the output: it held "p-2" from the call before.
    EXPECT_EQ(paymentId, "");
}

TEST_F(IAPManagerTest, InitWithoutProductsRecordsOwnedPurchasesButStartsNoStore) {
    Owns(kGems, "GPA.1");
    manager = MirelSDK::IAPManager::Create();
    // Init is called directly with an empty product list, which ends before the store is
    // contacted, yet the owned purchase is still recorded.
    manager->Init({});
    Frames(3);
    EXPECT_NE(Entry(kGems), nullptr);
    EXPECT_TRUE(store->Calls().empty());
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_FALSE(manager->GetAllProductInfo());
}

TEST_F(IAPManagerTest, UnreadableOwnedPurchasesAreSkippedAndTheStoreStillStarts) {
    struct Case {
        std::string owned;
        std::vector<std::string> failures;
        bool recorded;
    };
    const std::string good = R"({"json":"{\"orderId\":\"GPA.3\",\"productId\":\"gems_1\"}"})";
    // A text that is not an array gives one failure and no entry. Within an array each bad element
    // costs only itself: 1, "x" and "{}" give three failures, and the good purchase behind them is
    // still recorded.
    const Case cases[] = {
        {"not json", {"IAPManager: the owned purchases are not a JSON array"}, false},
        {"{}", {"IAPManager: the owned purchases are not a JSON array"}, false},
        {"[1," + std::string(R"({"json":"x"},{"json":"{}"},)") + good + "]",
         std::vector<std::string>(3, "IAPManager: an owned purchase does not read; skipped"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned);
        // A journal left by an earlier case would make the entry exist whatever the owned text
        // says.
        engine::Prefs::DeleteKey(MirelSDK::IAPManager::UNFULFILLED_PAYMENTS_KEY);
        NewStore();
        bridge->SetAnswer("getPurchased", c.owned);
        // Failures accumulate over the cases, so only those added after this count are compared.
        const size_t before = Failures().size();
        StartManager();
        EXPECT_TRUE(manager->IsInitialized());
        const std::vector<std::string> failures = Failures();
        EXPECT_EQ(std::vector<std::string>(failures.begin() + static_cast<std::ptrdiff_t>(before), failures.end()),
                  c.failures);
        EXPECT_EQ(Entry(kGems) != nullptr, c.recorded);
    }
}

TEST_F(IAPManagerTest, AStoredJournalThatDoesNotReadLeavesTheEntriesInMemory) {
    Owns(kGems, "GPA.1");
    // The first start fails so that the journal can be spoiled between two attempts. Six seconds
    // then cover the retry, which reports the unreadable text once and keeps the entry.
    store->FailNextInitialize(0);
    StartManager();
    ASSERT_NE(Entry(kGems), nullptr);
    StoreJournal("{not json");
    Play(6.f);
    ASSERT_TRUE(manager->IsInitialized());
    EXPECT_NE(Entry(kGems), nullptr);
    const std::vector<std::string> failures = Failures();
    EXPECT_EQ(std::ranges::count(failures, "IAPManager: the stored payments are not a JSON object"), 1);
}

TEST_F(IAPManagerTest, AFailedStartIsRetriedEveryFiveSecondsWhileTheDeviceIsOnline) {
    store->FailNextInitialize(1);
    StartManager();
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_EQ(Failures().back(),
              "IAPManager: No products available for purchase! Developer configuration error; check product "
              "metadata!");
    // At 4.5 seconds the retry is not yet due; one more second makes 5.5 and passes the
    // five-second mark.
    Play(4.5f);
    EXPECT_EQ(StoreCalls("Initialize", "gems_1,gems_2,old_pack"), 1u);
    Play(1.f);
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_EQ(StoreCalls("Initialize", "gems_1,gems_2,old_pack"), 2u);

    // Offline, the routine waits without starting the store again.
    NewStore();
    store->FailNextInitialize(0);
    StartManager();
    SetReachability(0);
    // Sixteen seconds would hold three retries if the device were online. The single call counted
    // is the failed start itself, made before the network went away.
    Play(16.f);
    EXPECT_EQ(StoreCalls("Initialize", "gems_1,gems_2,old_pack"), 1u);
    EXPECT_FALSE(manager->IsInitialized());
    SetReachability(2);
    Play(5.f);
    EXPECT_TRUE(manager->IsInitialized());
}

TEST_F(IAPManagerTest, TheFirstProductWithMetadataSetsTheDeviceCurrency) {
    struct Case {
        std::string priceText, price, code, symbol;
    };
    // The expected symbols fit one rule: trim the text, then remove the price written with two
    // decimals if it occurs. Price 2 becomes "2.00" and leaves "CHF", while 4.5 becomes "4.50",
    // which "€4.5" does not contain, so the whole text stays. Some literals are split because a
    // hex escape would otherwise swallow the digit that follows it.
    const Case cases[] = {
        {"US$1.99", "1.99", "USD", "US$"},
        {"1,99\xC2\xA0\xE2\x82\xAC", "1.99", "EUR", "1,99\xC2\xA0\xE2\x82\xAC"},
        {" \xE2\x82\xAC" "4.5 ", "4.5", "EUR", "\xE2\x82\xAC" "4.5"},
        {"Rp 20.000,00\xC2\xA0", "20000", "IDR", "Rp 20.000,00"},
        {"CHF\xC2\xA0" "2.00", "2", "CHF", "CHF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priceText);
        // Without this the currency set by the previous case would still be in the static fields.
        ResetCurrency();
        NewStore();
        engine::LocalStoreService::Offer none;
        none.localizedPrice = "1.99";
        // The offer has a readable price, so the missing metadata alone is the reason to pass over
        // it.
        none.hasMetadata = false;
        store->SetOffer(kGems, none);
        engine::LocalStoreService::Offer first;
        first.localizedPrice = c.price;
        first.localizedPriceString = c.priceText;
        first.isoCurrencyCode = c.code;
        store->SetOffer(kGems2, first);
        // A third usable offer would give JPY if a later product could replace the first.
        engine::LocalStoreService::Offer later;
        later.localizedPrice = "1.00";
        later.localizedPriceString = "JPY1.00";
        later.isoCurrencyCode = "JPY";
        store->SetOffer(kWithdrawn, later);
        StartManager();
        // gems_1 comes first but has no metadata here; old_pack comes after gems_2.
        EXPECT_EQ(IAPUtils::DeviceCurrencyCode, c.code);
        EXPECT_EQ(IAPUtils::DeviceCurrencySymbol, c.symbol);
        EXPECT_TRUE(IAPUtils::Has_Inited);
    }
}

TEST_F(IAPManagerTest, APriceThatDoesNotReadIsReportedAndTheNextProductTries) {
    engine::LocalStoreService::Offer broken;
    // A decimal comma is not accepted in the price field, even though the displayed text may have
    // one. The search goes on to old_pack, where 0.5 becomes "0.50" and leaves "£".
    broken.localizedPrice = "1,99";
    broken.localizedPriceString = "1,99 kr";
    broken.isoCurrencyCode = "SEK";
    store->SetOffer(kGems, broken);
    engine::LocalStoreService::Offer good;
    good.localizedPrice = "0.5";
    good.localizedPriceString = "£0.50";
    good.isoCurrencyCode = "GBP";
    store->SetOffer(kWithdrawn, good);
    StartManager();
    EXPECT_EQ(IAPUtils::DeviceCurrencyCode, "GBP");
    EXPECT_EQ(IAPUtils::DeviceCurrencySymbol, "£");
    EXPECT_EQ(Failures().back(), "IAPManager: Error not a decimal price: 1,99");
}

TEST(PriceTextTest, DecimalsAreFormattedWithTwoPlacesRoundedHalfAwayFromZero) {
    // Rounding works on the decimal digits: as binary doubles, 9.995 and 1.005 lie slightly below
    // the half and would round down. A negative value that rounds to zero loses its sign.
    const std::pair<const char*, const char*> cases[] = {
        {"1.99", "1.99"}, {"2", "2.00"},       {"0.125", "0.13"}, {"0.124", "0.12"},  {"9.995", "10.00"},
        {"007.1", "7.10"}, {".5", "0.50"},     {"-1.005", "-1.01"}, {"-0.001", "0.00"}, {"20000", "20000.00"},
    };
    for (const auto& [decimal, expected] : cases) EXPECT_EQ(PriceText::TwoDecimals(decimal), expected) << decimal;
    // A point needs digits after it but not before it, so "1." is refused while ".5" above is
    // accepted.
    for (const char* bad : {"", "abc", "1e3", "1,99", "1.", "+1", "1.2.3", "-"})
        EXPECT_THROW(PriceText::TwoDecimals(bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace iaptest
