#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "LocalServerState.h"
#include "ServerHandler.h"
#include "platform/payment.pb.h"

namespace engine {
class SqliteStatement;
}

namespace localserver {

// The players' store payments ("/api/payment/…"), kept in prepare order. Prepare opens a PREPARED
// payment; verify checks the store receipt's signature under the receipt key and marks it VERIFIED;
// fulfil closes it. Errors: PAYMENT_NOT_EXISTS_ERROR (64) for a payment the player does not have,
// PAYMENT_ALREADY_FULFILLED_ERROR (65) for a closed one, PAYMENT_VERIFY_ERROR (66) for a receipt that
// is not signed, names another product, or carries a transaction verified for another payment. A second
// verify of the same transaction answers is_duplicate. What a payment credits is fixed when it is first
// verified (kept in the payments table, not in the wire payment); a row of an older state file has none.
// The public calls are thread-safe.
class PaymentService {
public:
    explicit PaymentService(LocalServerState& state);
    ~PaymentService();

    void AddHandlers(HandlerTable& handlers);

    // The key the store signs its receipts with (never logged); until set, no receipt verifies.
    void SetReceiptKey(std::string key);
    // The credit of the player's product at that moment, as text, fixed with a payment's first verification.
    using CreditAtVerification =
        std::function<std::string(int64_t playerId, const std::string& productId, uint64_t nowMs)>;
    void SetCreditAtVerification(CreditAtVerification credit);
    std::optional<Payment> Find(const std::string& paymentId);
    // Keeps a payment as given (its id new), as if the player had made it: for tests and tools.
    void Add(const Payment& payment);
    // The player's payments that are not fulfilled, in prepare order.
    std::vector<Payment> Unfulfilled(int64_t playerId);

    // The credit of a store transaction: the player's verified or fulfilled payment of it, claimed once.
    enum class Claim { Refused, AlreadyClaimed, Claimed };
    struct ClaimOutcome {
        Claim claim = Claim::Refused;
        std::string productId;
        // The credit fixed at verification; none for a payment verified before credits were fixed.
        std::optional<std::string> credit;
    };
    ClaimOutcome ClaimTransaction(int64_t playerId, const std::string& transactionId);

private:
    HandlerOutcome Prepare(const HandlerCall& call);
    HandlerOutcome Verify(const HandlerCall& call);
    HandlerOutcome Fulfill(const HandlerCall& call);
    HandlerOutcome ListUnfulfilled(const HandlerCall& call);

    // The player's payment, or the 64 (unknown) or 65 (fulfilled) outcome.
    std::optional<HandlerOutcome> OpenPaymentOrError(int64_t playerId, const std::string& paymentId,
                                                     Payment& payment);
    void Store(const Payment& payment);

    std::recursive_mutex _mutex;
    std::string _receiptKey;
    CreditAtVerification _creditAtVerification;
    std::unique_ptr<engine::SqliteStatement> _insert;
    std::unique_ptr<engine::SqliteStatement> _update;
    std::unique_ptr<engine::SqliteStatement> _find;
    std::unique_ptr<engine::SqliteStatement> _open;
    std::unique_ptr<engine::SqliteStatement> _verifiedElsewhere;
    std::unique_ptr<engine::SqliteStatement> _paidTransaction;
    std::unique_ptr<engine::SqliteStatement> _claimed;
    std::unique_ptr<engine::SqliteStatement> _claim;
    std::unique_ptr<engine::SqliteStatement> _setCredit;
    std::unique_ptr<engine::SqliteStatement> _creditOf;
};

}  // namespace localserver
