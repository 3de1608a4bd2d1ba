/*
 * Takes in-app purchases through the manager with a local store and a local server, and checks the
 * order of prepare, buy, verify, confirm and fulfil, as well as each way it can stop. The manager
 * keeps a journal entry per product until the server has closed the payment, and a restart picks
 * up from that journal. Store confirmations are queued for a later frame, so tests look before and
 * after Frames. Each attempt ends in one recorded outcome with success, product, whether the
 * product was found, a code and the transaction id. The last test covers the frame queue on its
 * own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "IAPManagerFixture.h"
#include "monetisation/iap/FrameActionQueue.h"
#include "platform/error_code.pb.h"
#include "platform/payment.pb.h"

namespace iaptest {
namespace {

using MirelSDK::PaymentStatus;

std::vector<int> StepNumbers(const std::vector<Step>& steps) {
    std::vector<int> numbers;
    for (const Step& step : steps) numbers.push_back(step.step);
    return numbers;
}

TEST_F(IAPManagerTest, APurchaseIsPreparedBoughtVerifiedConfirmedAndFulfilledOnce) {
    StartManager();
    manager->PurchaseProduct(kGems, Record());
    // Stops at the moment the server has verified the payment. The entry is already marked, but
    // the store has not been told and the caller has no answer yet, so an interruption here leaves
    // a record to recover from.
    ASSERT_TRUE(PlayUntil([&] { return Entry(kGems) && Entry(kGems)->Status == PaymentStatus::VERIFIED; }, 30));
    // The confirmation waits for the next frame.
    EXPECT_EQ(StoreCalls("ConfirmPendingPurchase"), 0u);
    EXPECT_TRUE(outcomes.empty());
    Frames(1);
    EXPECT_EQ(StoreCalls("ConfirmPendingPurchase"), 1u);
    EXPECT_EQ(Entry(kGems)->Status, PaymentStatus::FULFILLED);
    // The entry is marked FULFILLED as soon as the order is confirmed, but it leaves the journal
    // only later, once the fulfil request has been dealt with.
    ASSERT_TRUE(UntilJournalEmpty());
    Play(1);

    const auto verify = Received<CVerifyPayment>();
    ASSERT_EQ(verify.size(), 1u);
    ASSERT_EQ(Received<CFulfillPayment>().size(), 1u);
    const std::string paymentId = Received<CFulfillPayment>()[0].payment_id();
    EXPECT_EQ(verify[0].payment_id(), paymentId);
    EXPECT_EQ(verify[0].localized_price(), "1.99");
    EXPECT_EQ(verify[0].iso_currency_code(), "USD");
    EXPECT_EQ(verify[0].original_transaction_id(), "");
    const std::string transactionId = verify[0].transaction_id();
    // The transaction id is read from the verify request and not written out, since the local
    // store makes it up; the outcome has to carry the same one.
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{true, kGems, true, 7, transactionId}}));
    EXPECT_FALSE(manager->IsPurchaseInProgress());
    EXPECT_EQ(StoredJournal(), "{}");
    EXPECT_TRUE(store->Pending().empty());
    EXPECT_EQ(Server().Payments().Find(paymentId)->status(), Payment::FULFILLED);

    // Revenue is compared as one exact text, which also fixes the order of its members. Both
    // trackers have to receive it exactly once.
    const std::string revenue = "purchase 0 {\"price\":1.99,\"currency\":\"USD\",\"transactionId\":\"" + transactionId +
                                "\",\"isTest\":true,\"productId\":\"gems_1\"}";
    EXPECT_EQ(attribution->tracked, std::vector<std::string>{revenue});
    EXPECT_EQ(services->tracked, std::vector<std::string>{revenue});
    const std::vector<Step> steps = Steps();
    EXPECT_EQ(StepNumbers(steps), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(steps[1].paymentId, paymentId);
    EXPECT_EQ(steps[1].data, "success");
    EXPECT_EQ(steps[4].data, "success");
    EXPECT_EQ(steps[5].data, "success");
}

TEST_F(IAPManagerTest, AProductWithdrawnBeforeTheConfirmationIsStillConfirmedFulfilledAndAnswered) {
    StartManager();
    manager->PurchaseProduct(kGems, Record());
    ASSERT_TRUE(PlayUntil([&] { return Entry(kGems) && Entry(kGems)->Status == PaymentStatus::VERIFIED; }, 30));
    // The product is withdrawn after payment but before the queued confirmation. The player has
    // paid by then, so availability must not be checked again on the way to the confirmation.
    engine::LocalStoreService::Offer withdrawn;
    withdrawn.availableToPurchase = false;
    store->SetOffer(kGems, withdrawn);
    ASSERT_TRUE(UntilJournalEmpty());
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success);
    EXPECT_TRUE(outcomes[0].hasProduct);
    EXPECT_EQ(StoreCalls("ConfirmPendingPurchase"), 1u);
    EXPECT_FALSE(manager->IsPurchaseInProgress());
    // A second purchase going through shows that the first left nothing marked as in progress.
    manager->PurchaseProduct(kGems2, Record());
    ASSERT_TRUE(UntilOutcomes(2));
    EXPECT_TRUE(outcomes[1].success);
}

// Four refusals, each given before a prepare request is sent: code 0 when the manager has not
// started, 2 for an unknown or withdrawn product, and 1 for a product the journal still holds as
// owned.
TEST_F(IAPManagerTest, PurchasesThatCannotStartAreRefusedBeforeAnyRequest) {
    manager = MirelSDK::IAPManager::Create();
    manager->PurchaseProduct(kGems, Record());
    StartManager();
    manager->PurchaseProduct("unknown", Record());
    manager->PurchaseProduct(kWithdrawn, Record());
    // An entry with a transaction id and a receipt is a paid order that was never finished. It
    // takes effect only after the restart, when the manager reads the journal.
    StoreJournal(R"({"gems_2":{"PaymentId":"p-2","ProductId":"gems_2","TransactionId":"GPA.9","Status":1,"Receipt":"r"}})");
    Restart();
    manager->PurchaseProduct(kGems2, Record());
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, kGems, false, 0, ""},
                                              {false, "unknown", false, 2, ""},
                                              {false, kWithdrawn, false, 2, ""},
                                              {false, kGems2, false, 1, ""}}));
    // Gives a prepare request sent by mistake the time to arrive before the count is checked.
    Play(1);
    EXPECT_EQ(Sent("CPreparePayment"), 0u);
    const std::vector<std::string> failures = Failures();
    EXPECT_EQ(std::ranges::count(failures, "IAPManager: PurchaseProduct gems_1 failed. Not initialized."), 1);
    EXPECT_EQ(std::ranges::count(failures, "IAPManager: PurchaseProduct: FAILED. Not purchasing product, either is "
                                           "not found or is not available for purchase"),
              2);
    EXPECT_EQ(Entry(kGems2)->PaymentId, "p-2");
}

// A purchase counts as in progress only from its prepare reply, so two requests can be on their
// way together. The first reply goes on to the store and the second is refused with code 6.
TEST_F(IAPManagerTest, ALatePrepareReplyAndAPurchaseDuringAnotherAreRefusedAsDuplicates) {
    StartManager();
    manager->PurchaseProduct(kGems, Record());
    manager->PurchaseProduct(kGems2, Record());
    ASSERT_TRUE(UntilOutcomes(1));
    // Whichever prepare reply came second found the other purchase started, and left the journal alone.
    const std::string late = outcomes[0].productId;
    EXPECT_EQ(outcomes[0], (Outcome{false, late, false, 6, ""}));
    EXPECT_EQ(Entry(late), nullptr);
    const size_t prepares = Sent("CPreparePayment");
    // One purchase is now with the store, so this one is refused within the call itself: the
    // outcome is read on the next line without any waiting, and no further prepare is sent.
    manager->PurchaseProduct(late, Record());
    EXPECT_EQ(outcomes.back(), (Outcome{false, late, false, 6, ""}));
    ASSERT_TRUE(UntilOutcomes(3));
    EXPECT_TRUE(outcomes[2].success);
    EXPECT_NE(outcomes[2].productId, late);
    EXPECT_EQ(Sent("CPreparePayment"), prepares);
}

TEST_F(IAPManagerTest, AFailedPrepareRefusesWithTheProduct) {
    StartManager();
    localserver::ReplyScript refused;
    refused.errnoCode = ErrorCode::UNKNOWN_ERROR;
    Server().Script("CPreparePayment", refused);
    manager->PurchaseProduct(kGems, Record());
    ASSERT_TRUE(UntilOutcomes(1));
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{false, kGems, true, 2, ""}}));
    EXPECT_FALSE(manager->IsPurchaseInProgress());
    EXPECT_EQ(Failures(), (std::vector<std::string>{"IAPManager: prepare purchase failed with errno = {0} errmsg = {1}",
                                                    "IAPManager: prepare product gems_1 failed"}));
    const std::vector<Step> steps = Steps();
    // Both failure lines fall between the steps, and the store is never opened, as there is no
    // payment for an order to belong to.
    EXPECT_EQ(StepNumbers(steps), (std::vector<int>{0, 6, 1, 6}));
    EXPECT_EQ(steps[2].data, "scripted error");
    EXPECT_EQ(StoreCalls("InitiatePurchase"), 0u);
}

// A rejected receipt ends the attempt after one verify request. The journal entry is removed even
// when the fulfil request fails too, which the second round checks, but the order is never
// confirmed at the store.
TEST_F(IAPManagerTest, ARejectedReceiptIsClosedWithoutRetryAndLeftPendingAtTheStore) {
    for (const bool fulfilFails : {false, true}) {
        SCOPED_TRACE(fulfilFails);
        NewStore();
        StartManager();
        outcomes.clear();
        localserver::ReplyScript rejected;
        rejected.errnoCode = ErrorCode::PAYMENT_VERIFY_ERROR;
        Server().Script("CVerifyPayment", rejected);
        localserver::ReplyScript broken;
        broken.errnoCode = ErrorCode::UNKNOWN_ERROR;
        if (fulfilFails) Server().Script("CFulfillPayment", broken);
        // The server keeps counting across both rounds, so the check below compares with the
        // number before this purchase.
        const size_t verifies = Sent("CVerifyPayment");
        manager->PurchaseProduct(kGems, Record());
        ASSERT_TRUE(UntilOutcomes(1));
        EXPECT_EQ(outcomes[0], (Outcome{false, kGems, true, 7, ""}));
        EXPECT_EQ(Entry(kGems)->Status, PaymentStatus::VERIFYFAILED);
        ASSERT_TRUE(UntilJournalEmpty());
        EXPECT_EQ(Sent("CVerifyPayment"), verifies + 1);
        EXPECT_FALSE(manager->IsPurchaseInProgress());
        EXPECT_EQ(StoreCalls("ConfirmPendingPurchase"), 0u);
        EXPECT_EQ(store->Pending().size(), 1u);
        EXPECT_TRUE(attribution->tracked.empty());
        // A script stays in force until it is cleared and would otherwise reach into the next
        // round.
        Server().ClearScript("CVerifyPayment");
        Server().ClearScript("CFulfillPayment");
        // The unconfirmed order is kept on disk. Left there, the next round's store would start
        // with it and the pending count would no longer be 1.
        std::filesystem::remove(DataFolder() / engine::LocalStoreService::kPendingFileName);
    }
}

// The server may answer that it already knows the payment. That is not an error: the purchase
// succeeds, and the revenue report takes the transaction id from the reply, here GPA.dup.
TEST_F(IAPManagerTest, ADuplicateVerificationCountsAsVerifiedAndIsReportedAsRevenue) {
    StartManager();
    auto duplicate = std::make_shared<SVerifyPayment>();
    duplicate->mutable_payment()->set_is_duplicate(true);
    duplicate->mutable_payment()->set_transaction_id("GPA.dup");
    localserver::ReplyScript script;
    script.reply = duplicate;
    Server().Script("CVerifyPayment", script);
    manager->PurchaseProduct(kGems, Record());
    ASSERT_TRUE(UntilOutcomes(1));
    EXPECT_TRUE(outcomes[0].success);
    ASSERT_TRUE(UntilJournalEmpty());
    EXPECT_EQ(Steps()[4].data, "duplicate");
    ASSERT_EQ(attribution->tracked.size(), 1u);
    EXPECT_NE(attribution->tracked[0].find("\"transactionId\":\"GPA.dup\",\"isTest\":false"), std::string::npos);
}

// Of the store's failures only a duplicate, code 6, may lead to a confirmation, and only when the
// journal does not count the product as owned. Confirming clears the stuck order so that the
// product can be bought again; an owned one is left alone because its payment can still be
// recovered.
TEST_F(IAPManagerTest, AStoreFailureClearsThePurchaseAndConsumesOnlyDuplicatesNotOwned) {
    StartManager();
    store->FailNextPurchase(kGems, 6);
    manager->PurchaseProduct(kGems, Record());
    ASSERT_TRUE(UntilOutcomes(1));
    EXPECT_EQ(outcomes[0], (Outcome{false, kGems, true, 6, ""}));
    EXPECT_FALSE(manager->IsPurchaseInProgress());
    EXPECT_EQ(StoreCalls("ConfirmPendingPurchase"), 0u);
    // The confirmation goes through the frame queue, so it is missing right after the outcome and
    // present one frame later.
    Frames(1);
    EXPECT_EQ(StoreCalls("ConfirmPendingPurchase"), 1u);
    EXPECT_EQ(Failures(), (std::vector<std::string>{"DuplicateTransaction", "duplicate_transaction_not_owned",
                                                    "duplicate_transaction_not_owned_confirm"}));

    // A product the journal counts as owned waits for recovery.
    StoreJournal(R"({"gems_2":{"PaymentId":"p-2","ProductId":"gems_2","TransactionId":"GPA.9","Status":1,"Receipt":"r"}})");
    Restart();
    // Reports the failure straight to the manager, as the store would, without a purchase having
    // been started.
    manager->OnStorePurchaseFailed(*store->WithID(kGems2), 6);
    Frames(2);
    EXPECT_EQ(StoreCalls("ConfirmPendingPurchase", kGems2), 0u);

    store->FailNextPurchase(kGems, 4);
    manager->PurchaseProduct(kGems, Record());
    ASSERT_TRUE(UntilOutcomes(2));
    EXPECT_EQ(outcomes[1], (Outcome{false, kGems, true, 4, ""}));
    Frames(2);
    EXPECT_EQ(StoreCalls("ConfirmPendingPurchase"), 0u);
    EXPECT_EQ(Failures().back(), "UserCancelled");
}

TEST_F(IAPManagerTest, ADeliveryNoPurchaseWaitsForIsKeptPendingForTheUnfinishedOrderOffer) {
    StartManager();
    // The store declines at first and approves the payment later, while nothing is in progress.
    store->FailNextPurchase(kGems, 5);
    manager->PurchaseProduct(kGems, Record());
    ASSERT_TRUE(UntilOutcomes(1));
    // The failed purchase leaves its prepared entry in the journal, and the payment id in it is
    // what ties a later delivery to the server's payment.
    const std::string paymentId = Entry(kGems)->PaymentId;
    store->DeliverUnasked(kGems);
    Frames(2);
    ASSERT_EQ(store->Pending().size(), 1u) << "answered pending";
    // The late delivery fills in the store's order number and leaves the payment id as it was.
    // Nothing is verified yet, as no one is waiting for the product.
    EXPECT_EQ(Entry(kGems)->TransactionId, store->Pending()[0].orderId);
    EXPECT_EQ(Entry(kGems)->PaymentId, paymentId);
    EXPECT_TRUE(manager->IsProductAlreadyOwned(kGems));
    EXPECT_EQ(Sent("CVerifyPayment"), 0u);
    const std::vector<Step> steps = Steps();
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[steps.size() - 2].step, 3);
    EXPECT_EQ(steps.back().data, "purchase_not_in_progress");

    // Delivered again at the next start: the journal holds it already, so the store may finish it.
    Restart();
    EXPECT_TRUE(store->Pending().empty());
    ASSERT_TRUE(manager->IsProductAlreadyOwned(kGems));
    // Recovery verifies the kept order and fulfils it under the same payment id, so the server
    // sees one payment and not two.
    manager->RequestUnfulfilledPaymentsAndTryVerify(Record(), "");
    ASSERT_TRUE(UntilOutcomes(2));
    EXPECT_TRUE(outcomes[1].success);
    ASSERT_TRUE(UntilJournalEmpty());
    EXPECT_EQ(Server().Payments().Find(paymentId)->status(), Payment::FULFILLED);
}

class FrameActionQueueTest : public EngineFixture {};

// An action never runs in the frame it was pushed in, even if Drain is called, and one pushed by a
// running action waits for a later frame too.
TEST_F(FrameActionQueueTest, ActionsRunInALaterFrameAndNoneIsLostToAnotherThread) {
    MirelSDK::FrameActionQueue queue;
    int ran = 0;
    queue.Push([&] {
        ++ran;
        queue.Push([&] { ++ran; });
    });
    queue.Drain();
    EXPECT_EQ(ran, 0);
    Frames(1);
    queue.Drain();
    EXPECT_EQ(ran, 1);
    Frames(1);
    queue.Drain();
    EXPECT_EQ(ran, 2);

    constexpr int kPushes = 20000;
    std::atomic<int> counted = 0;
    // Pushes from a second thread while the main thread drains. An action pushed during a Drain
    // must be kept for a later one.
    std::thread producer([&] {
        for (int i = 0; i < kPushes; ++i) queue.Push([&] { ++counted; });
    });
    // The limit on frames lets a lost action fail the count below; without it the loop would never
    // end.
    for (int frame = 0; frame < 100000 && counted < kPushes; ++frame) {
        Frames(1);
        queue.Drain();
    }
    // The thread has to be joined before the queue and the counter it refers to go out of scope.
    producer.join();
    EXPECT_EQ(counted, kPushes);
    EXPECT_EQ(queue.Count(), 0u);
}

}  // namespace
}  // namespace iaptest
