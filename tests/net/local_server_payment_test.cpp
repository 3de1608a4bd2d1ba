/*
 * Tests the local server's payment service through the client's request pipeline, from preparing a
 * payment to verifying its receipt and fulfilling it. The fixture logs one player in and wraps
 * each request in a helper that waits for the answer. Receipts are signed in the test with a key
 * the server also holds, so a test can vary one part of a receipt and look at the resulting error
 * code. Payment ids returned by Prepare link the later steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PipelineTestSupport.h"
#include "platform/payment.pb.h"
#include "platform/services/StoreReceipt.h"

namespace {

constexpr const char* kReceiptKey = "test-receipt-key";

// The payment service of the local server, for one logged-in player.
class PaymentServiceTest : public PipelineTest {
protected:
    // The tokens are saved in the client's account so that the requests are sent as this player.
    // The server gets the same key that Receipt signs with by default.
    PaymentServiceTest() {
        const auto tokens = Server().IssueTokens("device-pay");
        Account()->SaveTokens(tokens.token, "", tokens.expire);
        Account()->loginStatus = MirelSDK::LoginStatus::LOGIN;
        Server().Payments().SetReceiptKey(kReceiptKey);
    }

    // T1 is the request type and T2 the expected reply type. The outcome is complete on return:
    // tests read replies and reply on success, errors and code on refusal.
    template <class T1, class T2>
    std::shared_ptr<Outcome> Call(const T1& request) {
        auto outcome = Send<T1, T2>(request);
        Await(*outcome);
        return outcome;
    }
    // Without a reply this records a failure and returns an empty id, so the test runs on instead
    // of dereferencing a missing reply.
    std::string Prepare(const std::string& productId) {
        CPreparePayment request;
        request.set_product_id(productId);
        const auto outcome = Call<CPreparePayment, SPreparePayment>(request);
        EXPECT_EQ(outcome->replies, 1) << outcome->code << " " << outcome->text;
        return outcome->replies ? dynamic_cast<SPreparePayment&>(*outcome->reply).payment().payment_id() : "";
    }
    std::shared_ptr<Outcome> Verify(const std::string& paymentId, const std::string& orderId,
                                    const std::string& receipt) {
        CVerifyPayment request;
        request.set_payment_id(paymentId);
        request.set_transaction_id(orderId);
        request.set_receipt(receipt);
        request.set_localized_price("1.99");
        return Call<CVerifyPayment, SVerifyPayment>(request);
    }
    std::shared_ptr<Outcome> Fulfill(const std::string& paymentId) {
        CFulfillPayment request;
        request.set_payment_id(paymentId);
        return Call<CFulfillPayment, SFulfillPayment>(request);
    }
    // A failed call also gives an empty list, so callers compare with a list that has entries.
    std::vector<std::string> OpenPayments() {
        const auto outcome =
            Call<CListUnfulfilledPayments, SListUnfulfilledPayments>(CListUnfulfilledPayments());
        std::vector<std::string> ids;
        if (outcome->replies) {
            for (const Payment& payment : dynamic_cast<SListUnfulfilledPayments&>(*outcome->reply).payments())
                ids.push_back(payment.payment_id());
        }
        return ids;
    }
    static std::string Receipt(const std::string& productId, const std::string& orderId,
                               const std::string& key = kReceiptKey) {
        return engine::StoreReceipt{productId, orderId, "token-" + orderId, true}.Sign(key);
    }
    // The reference points into the outcome's reply, so the outcome must outlive it. Check replies
    // first, because a missing reply would be dereferenced.
    static const Payment& PaymentOf(const Outcome& outcome) {
        return dynamic_cast<SVerifyPayment&>(*outcome.reply).payment();
    }
};

TEST_F(PaymentServiceTest, APaymentIsPreparedVerifiedOnceAndFulfilledOnce) {
    const std::string gems = Prepare("gems_1");
    const std::string cash = Prepare("cash_1");
    EXPECT_EQ(OpenPayments(), (std::vector<std::string>{gems, cash}));

    const auto verified = Verify(gems, "GPA.1", Receipt("gems_1", "GPA.1"));
    ASSERT_EQ(verified->replies, 1);
    EXPECT_EQ(PaymentOf(*verified).status(), Payment::VERIFIED);
    EXPECT_FALSE(PaymentOf(*verified).is_duplicate());
    EXPECT_TRUE(PaymentOf(*verified).is_test());
    EXPECT_EQ(PaymentOf(*verified).localized_price(), "1.99");
    // Repeating the same order on the same payment is answered, not refused, and the duplicate
    // flag tells the two apart.
    const auto again = Verify(gems, "GPA.1", Receipt("gems_1", "GPA.1"));
    ASSERT_EQ(again->replies, 1);
    EXPECT_TRUE(PaymentOf(*again).is_duplicate());

    EXPECT_EQ(Fulfill(gems)->replies, 1);
    // The cash payment was never verified, yet it is listed: open means not fulfilled, whatever
    // the verification state.
    EXPECT_EQ(OpenPayments(), std::vector<std::string>{cash});
    EXPECT_EQ(Fulfill(gems)->code, ErrorCode::PAYMENT_ALREADY_FULFILLED_ERROR);
    EXPECT_EQ(Verify(gems, "GPA.1", Receipt("gems_1", "GPA.1"))->code,
              ErrorCode::PAYMENT_ALREADY_FULFILLED_ERROR);
    EXPECT_EQ(Fulfill("no-such-payment")->code, ErrorCode::PAYMENT_NOT_EXISTS_ERROR);
}

TEST_F(PaymentServiceTest, AReceiptThatDoesNotHoldIsRefused) {
    // This payment uses up order GPA.1, which the last row below then presents for the second
    // payment.
    const std::string first = Prepare("gems_1");
    ASSERT_EQ(Verify(first, "GPA.1", Receipt("gems_1", "GPA.1"))->replies, 1);
    const std::string second = Prepare("gems_1");
    struct Case {
        std::string paymentId, orderId, receipt;
        ErrorCode expected;
    };
    // Each row spoils one thing: the payment id, the signing key, the receipt format, the product,
    // the order id beside the receipt, or the order's first use.
    const Case cases[] = {
        {"no-such-payment", "GPA.2", Receipt("gems_1", "GPA.2"), ErrorCode::PAYMENT_NOT_EXISTS_ERROR},
        {second, "GPA.2", Receipt("gems_1", "GPA.2", "another-key"), ErrorCode::PAYMENT_VERIFY_ERROR},
        {second, "GPA.2", "not a receipt", ErrorCode::PAYMENT_VERIFY_ERROR},
        {second, "GPA.2", Receipt("cash_1", "GPA.2"), ErrorCode::PAYMENT_VERIFY_ERROR},
        {second, "GPA.3", Receipt("gems_1", "GPA.2"), ErrorCode::PAYMENT_VERIFY_ERROR},
        {second, "GPA.1", Receipt("gems_1", "GPA.1"), ErrorCode::PAYMENT_VERIFY_ERROR},
    };
    for (const Case& c : cases) {
        const auto outcome = Verify(c.paymentId, c.orderId, c.receipt);
        EXPECT_EQ(outcome->errors, 1) << c.receipt;
        EXPECT_EQ(outcome->code, c.expected) << c.receipt;
    }
    // Five refusals later the payment is still PREPARED, so a refused receipt leaves it open for a
    // valid one.
    EXPECT_EQ(Server().Payments().Find(second)->status(), Payment::PREPARED);
}

}  // namespace
