/*
 * Interrupts a purchase at successive points between payment and confirmation, then checks that a
 * later manager finishes it from what was stored. A purchase leaves a journal entry whose status
 * moves from BEFORE_VERIFIED through VERIFIED to FULFILLED; the tests stop it at one of these,
 * restart, and let recovery continue from there. Counts of sent requests show which steps were
 * repeated, and the outcomes list shows what the callbacks received. Journal, store and server
 * state outlive a restart, while the manager does not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IAPManagerFixture.h"
#include "platform/error_code.pb.h"
#include "platform/payment.pb.h"

namespace iaptest {
namespace {

using MirelSDK::PaymentStatus;

class IAPRecoveryTest : public IAPManagerTest {
protected:
    // A purchase whose verification meets a network fault twice: paid, unverified, owned.
    void PayWhileVerificationFails() {
        // The faults stay until the outcome arrives, so both sends fail; clearing them afterwards
        // lets a later recovery reach the server.
        StartManager();
        DropConnections("CVerifyPayment");
        manager->PurchaseProduct(kGems, Record());
        ASSERT_TRUE(UntilOutcomes(1));
        Transport().ClearFaults(localserver::LocalGameServer::PathOf("CVerifyPayment"));
        EXPECT_EQ(outcomes[0], (Outcome{false, kGems, true, 7, ""}));
        EXPECT_EQ(Sent("CVerifyPayment"), 2u);
    }
    // Recovery's outcome after the server's list of open payments.
    void Recover(const std::string& productId = "") {
        // An empty product id asks for no particular product; passing one limits the recovery to
        // it.
        manager->RequestUnfulfilledPaymentsAndTryVerify(Record(), productId);
    }
};

TEST_F(IAPRecoveryTest, AVerificationLostTwiceIsOwnedAndRecoveredAfterARestart) {
    PayWhileVerificationFails();
    const auto* entry = Entry(kGems);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Status, PaymentStatus::BEFORE_VERIFIED);
    EXPECT_FALSE(entry->Receipt.empty());
    EXPECT_TRUE(manager->IsProductAlreadyOwned(kGems));
    EXPECT_FALSE(manager->IsPurchaseInProgress());

    Restart();
    EXPECT_TRUE(manager->IsProductAlreadyOwned(kGems));
    Recover();
    ASSERT_TRUE(UntilOutcomes(2));
    ASSERT_TRUE(UntilJournalEmpty());
    // The extra second gives a surplus callback time to arrive before the outcomes are counted.
    Play(1);
    EXPECT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[1], (Outcome{true, kGems, true, 7, Received<CVerifyPayment>().back().transaction_id()}));
    EXPECT_FALSE(manager->IsPurchaseInProgress());
}

TEST_F(IAPRecoveryTest, AnEntryRebuiltFromTheOwnedPurchaseTakesItsPaymentIdFromTheServer) {
    PayWhileVerificationFails();
    // Copied as a string, because the entry belongs to the manager that Restart replaces.
    const std::string paymentId = Entry(kGems)->PaymentId;
    // With the journal gone, only the store's owned purchase can rebuild the entry, and that
    // carries no payment id. The id has to come from the server's list before verification can be
    // sent.
    engine::Prefs::DeleteKey(MirelSDK::IAPManager::UNFULFILLED_PAYMENTS_KEY);
    Restart();
    ASSERT_NE(Entry(kGems), nullptr);
    EXPECT_EQ(Entry(kGems)->PaymentId, "");
    EXPECT_TRUE(manager->IsProductAlreadyOwned(kGems));
    Recover();
    ASSERT_TRUE(UntilOutcomes(2));
    EXPECT_TRUE(outcomes[1].success);
    EXPECT_EQ(Received<CVerifyPayment>().back().payment_id(), paymentId);
    ASSERT_TRUE(UntilJournalEmpty());
    EXPECT_EQ(Server().Payments().Find(paymentId)->status(), Payment::FULFILLED);
}

TEST_F(IAPRecoveryTest, AManagerGoneAfterTheVerifyReplyIsConfirmedAfterARestartWithoutAnotherVerification) {
    StartManager();
    manager->PurchaseProduct(kGems, Record());
    ASSERT_TRUE(PlayUntil([&] { return Entry(kGems) && Entry(kGems)->Status == PaymentStatus::VERIFIED; }, 30));
    // Ends the manager as soon as the entry reads VERIFIED, so the confirmation is left to the
    // next one. The totals of one verify and one fulfil cover both managers.
    manager.reset();
    Restart();
    EXPECT_EQ(Entry(kGems)->Status, PaymentStatus::VERIFIED);
    EXPECT_TRUE(manager->IsProductAlreadyOwned(kGems));
    Recover(kGems);
    ASSERT_TRUE(UntilOutcomes(1));
    ASSERT_TRUE(UntilJournalEmpty());
    Play(1);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{{true, kGems, true, 7, Received<CVerifyPayment>()[0].transaction_id()}}));
    EXPECT_EQ(Sent("CVerifyPayment"), 1u);
    EXPECT_EQ(Sent("CFulfillPayment"), 1u);
}

TEST_F(IAPRecoveryTest, AManagerGoneBeforeTheFulfilReplySendsItAgainAtTheNextStartOnly) {
    StartManager();
    manager->PurchaseProduct(kGems, Record());
    ASSERT_TRUE(PlayUntil([&] { return Entry(kGems) && Entry(kGems)->Status == PaymentStatus::FULFILLED; }, 30));
    // The purchase callback has already run here, so the restart has only the fulfil message to
    // repeat. That happens without a call to Recover, which afterwards finds nothing and ends with
    // reason 3.
    EXPECT_EQ(outcomes.size(), 1u);
    manager.reset();
    Restart();
    EXPECT_FALSE(manager->IsProductAlreadyOwned(kGems));
    ASSERT_TRUE(UntilJournalEmpty());
    EXPECT_EQ(Sent("CFulfillPayment"), 2u);
    Recover();
    ASSERT_TRUE(UntilOutcomes(2));
    EXPECT_EQ(outcomes[1], (Outcome{false, "", false, 3, ""}));
    EXPECT_EQ(Sent("CVerifyPayment"), 1u);
}

TEST_F(IAPRecoveryTest, RecoveryVerifiesOnlyAnOwnedEntryOfTheAskedProduct) {
    StartManager();
    manager->VerifyUnfulfilledPayment(Record(), "");
    EXPECT_EQ(outcomes.back(), (Outcome{false, "", false, 3, ""}));

    // Status 0 is PREPARED and has no receipt, so it cannot be verified; Status 1 is
    // BEFORE_VERIFIED with a receipt. Asking for gems_1 therefore fails at once, while the empty
    // id below picks gems_2.
    StoreJournal(R"({"gems_1":{"PaymentId":"p-1","ProductId":"gems_1","TransactionId":"","Status":0,"Receipt":""},)"
                 R"("gems_2":{"PaymentId":"p-x","ProductId":"gems_2","TransactionId":"GPA.7","Status":1,"Receipt":"r"}})");
    Restart();
    manager->VerifyUnfulfilledPayment(Record(), kGems);
    EXPECT_EQ(outcomes.back(), (Outcome{false, kGems, false, 7, ""}));

    manager->SetUnfulfilledPaymentId("", "p-9");
    manager->SetUnfulfilledPaymentId("other", "p-9");
    // The last failure names an empty product, so the unknown id "other" added no failure after
    // it. Neither call created an entry.
    EXPECT_EQ(Failures().back(), "IAPManager: SetUnfulfilledPaymentId error productId :   paymentId : p-9");
    EXPECT_EQ(manager->UnfulfilledPayments().size(), 2u);

    manager->VerifyUnfulfilledPayment(Record(), "");
    EXPECT_TRUE(manager->IsPurchaseInProgress());
    // The count of three includes the two immediate outcomes above.
    ASSERT_TRUE(UntilOutcomes(3));
    // The server knows no payment "p-x": rejected, closed, removed.
    EXPECT_EQ(outcomes.back(), (Outcome{false, kGems2, true, 7, ""}));
    EXPECT_EQ(Received<CVerifyPayment>().back().payment_id(), "p-x");
    ASSERT_TRUE(PlayUntil([&] { return Entry(kGems2) == nullptr; }, 30));
    EXPECT_NE(Entry(kGems), nullptr);
}

TEST_F(IAPRecoveryTest, AFailedListOfOpenPaymentsLeavesTheCallbackUncalled) {
    StartManager();
    localserver::ReplyScript refused;
    refused.errnoCode = ErrorCode::UNKNOWN_ERROR;
    Server().Script("CListUnfulfilledPayments", refused);
    Recover();
    ASSERT_TRUE(PlayUntil([&] { return !Failures().empty(); }, 30));
    // rfind with position 0 tests for a prefix, leaving the rest of the message open.
    EXPECT_EQ(Failures().back().rfind("CListUnfulfilledPayments error : 1  scripted error  ", 0), 0u);
    Play(1);
    EXPECT_TRUE(outcomes.empty());
}

}  // namespace
}  // namespace iaptest
