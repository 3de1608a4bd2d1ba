/*
 * Carries a store payment from preparation through receipt verification to fulfilment, and lets
 * its transaction be claimed once. Each payment is a table row holding the serialised message plus
 * the columns that queries filter on. The handlers load the message, change it and write message
 * and columns back together. Claims live in a table of their own, keyed by transaction, so
 * claiming does not alter the payment. One recursive mutex guards the statements, the receipt key
 * and the credit callback, since public methods also call each other while holding it.
 */
#include "PaymentService.h"

#include <string_view>

#include "framework/text/StringSplit.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/error_code.pb.h"
#include "platform/prefs/SqliteStatement.h"
#include "platform/services/StoreReceipt.h"

namespace localserver {

namespace {

// The status, player_id and transaction_id columns repeat fields of the message in copy so that
// SQL can select on them; a write must keep both in step. The rising seq gives the prepare order.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS payments(seq INTEGER PRIMARY KEY AUTOINCREMENT, payment_id TEXT UNIQUE NOT "
    "NULL, "
    "player_id INTEGER NOT NULL, status INTEGER NOT NULL, transaction_id TEXT NOT NULL, copy BLOB NOT NULL)";
// Added to the payments table of an older state file, whose rows then have no fixed credit.
constexpr const char* kHasCreditColumn = "SELECT COUNT(*) FROM pragma_table_info('payments') WHERE name = 'credit'";
constexpr const char* kAddCreditColumn = "ALTER TABLE payments ADD COLUMN credit TEXT";
constexpr const char* kClaimsSchema = "CREATE TABLE IF NOT EXISTS claims(transaction_id TEXT PRIMARY KEY)";
// 12 bytes make an id of 24 hex digits, which cannot contain the newline that separates ids in the
// _open query.
constexpr size_t kPaymentIdBytes = 12;

HandlerOutcome Refused(int errnoCode, const char* errmsg) {
    return {errnoCode, errmsg, nullptr};
}

}  // namespace

// Order matters: the tables and the credit column must exist before the statements below are
// prepared, because SQLite checks column names at that point.
PaymentService::PaymentService(LocalServerState& state) {
    state.Prepare(kSchema)->Execute({});
    // COUNT(*) yields a row even when nothing matches, so the result can be dereferenced. The test
    // is needed because SQLite rejects adding a column that is already there.
    if (std::get<int64_t>(*state.Prepare(kHasCreditColumn)->QueryValue({})) == 0)
        state.Prepare(kAddCreditColumn)->Execute({});
    state.Prepare(kClaimsSchema)->Execute({});
    _insert = state.Prepare(
        "INSERT INTO payments(payment_id, player_id, status, transaction_id, copy) VALUES(?1, ?2, ?3, ?4, "
        "?5)");
    _update = state.Prepare(
        "UPDATE payments SET status = ?2, transaction_id = ?3, copy = ?4 WHERE payment_id = ?1");
    _find = state.Prepare("SELECT copy FROM payments WHERE payment_id = ?1");
    // The inner query sorts, the outer one joins the ids with newlines into a single value, which
    // Unfulfilled splits again.
    _open = state.Prepare(
        "SELECT group_concat(payment_id, char(10)) FROM (SELECT payment_id FROM payments WHERE player_id = "
        "?1 "
        "AND status != ?2 ORDER BY seq)");
    // Rows still PREPARED are left out: only a payment that got past verification holds a
    // transaction against others.
    _verifiedElsewhere = state.Prepare(
        "SELECT payment_id FROM payments WHERE transaction_id = ?1 AND payment_id != ?2 AND status != ?3 "
        "LIMIT 1");
    // Accepts VERIFIED and FULFILLED alike, so a transaction can be claimed before or after its
    // payment is closed.
    _paidTransaction = state.Prepare(
        "SELECT copy FROM payments WHERE transaction_id = ?1 AND player_id = ?2 AND status IN (?3, ?4) LIMIT 1");
    _claimed = state.Prepare("SELECT 1 FROM claims WHERE transaction_id = ?1");
    _claim = state.Prepare("INSERT INTO claims(transaction_id) VALUES(?1)");
    _setCredit = state.Prepare("UPDATE payments SET credit = ?2 WHERE payment_id = ?1");
    _creditOf = state.Prepare("SELECT credit FROM payments WHERE payment_id = ?1");
}

PaymentService::~PaymentService() = default;

void PaymentService::AddHandlers(HandlerTable& handlers) {
    handlers.emplace("CPreparePayment", [this](const HandlerCall& call) { return Prepare(call); });
    handlers.emplace("CVerifyPayment", [this](const HandlerCall& call) { return Verify(call); });
    handlers.emplace("CFulfillPayment", [this](const HandlerCall& call) { return Fulfill(call); });
    handlers.emplace("CListUnfulfilledPayments",
                     [this](const HandlerCall& call) { return ListUnfulfilled(call); });
}

void PaymentService::SetReceiptKey(std::string key) {
    std::lock_guard lock(_mutex);
    _receiptKey = std::move(key);
}

// The callback runs inside Verify with _mutex held. It may call back into this service on the same
// thread, but must not wait for another thread that needs the lock.
void PaymentService::SetCreditAtVerification(CreditAtVerification credit) {
    std::lock_guard lock(_mutex);
    _creditAtVerification = std::move(credit);
}

// Locks again even when Unfulfilled or OpenPaymentOrError got here with the lock held, which is
// why the mutex is recursive.
std::optional<Payment> PaymentService::Find(const std::string& paymentId) {
    std::lock_guard lock(_mutex);
    const auto stored = _find->QueryValue({std::string_view(paymentId)});
    if (!stored) return std::nullopt;
    Payment payment;
    // A stored message that does not parse is treated as a missing payment.
    if (!payment.ParseFromString(std::get<std::string>(*stored))) return std::nullopt;
    return payment;
}

std::vector<Payment> PaymentService::Unfulfilled(int64_t playerId) {
    std::lock_guard lock(_mutex);
    std::vector<Payment> payments;
    const auto ids = _open->QueryValue({playerId, int64_t{Payment::FULFILLED}});
    if (!ids) return payments;
    for (const std::string_view id : StringSplit::Split(std::get<std::string>(*ids), '\n')) {
        if (auto payment = Find(std::string(id))) payments.push_back(std::move(*payment));
    }
    return payments;
}

// The columns are taken from the message, so its status and transaction count in the queries at
// once. An id already in the table breaks the UNIQUE constraint. No credit is set, even for a
// payment added as VERIFIED.
void PaymentService::Add(const Payment& payment) {
    const std::string bytes = payment.SerializeAsString();
    std::lock_guard lock(_mutex);
    _insert->Execute({std::string_view(payment.payment_id()), static_cast<int64_t>(payment.player_id()),
                      int64_t{payment.status()}, std::string_view(payment.transaction_id()), std::string_view(bytes)});
}

// Checks that the player has a paid payment for the transaction before looking at claims, so
// another player's transaction is Refused rather than reported as claimed. The empty outcome
// stands for Refused, the default of its claim field.
PaymentService::ClaimOutcome PaymentService::ClaimTransaction(int64_t playerId, const std::string& transactionId) {
    std::lock_guard lock(_mutex);
    if (transactionId.empty()) return {};
    const auto stored = _paidTransaction->QueryValue({std::string_view(transactionId), playerId,
                                                      int64_t{Payment::VERIFIED}, int64_t{Payment::FULFILLED}});
    Payment payment;
    if (!stored || !payment.ParseFromString(std::get<std::string>(*stored))) return {};
    // A repeated claim still names the product but carries no credit, so the caller has nothing to
    // credit again.
    if (_claimed->QueryValue({std::string_view(transactionId)})) return {Claim::AlreadyClaimed, payment.product_id(), std::nullopt};
    _claim->Execute({std::string_view(transactionId)});
    const auto credit = _creditOf->QueryValue({std::string_view(payment.payment_id())});
    return {Claim::Claimed, payment.product_id(),
            credit ? std::optional<std::string>(std::get<std::string>(*credit)) : std::nullopt};
}

// Expects the caller to hold _mutex. The row's credit, player_id and seq are not touched, so a
// later status change keeps the credit fixed at verification.
void PaymentService::Store(const Payment& payment) {
    const std::string bytes = payment.SerializeAsString();
    _update->Execute({std::string_view(payment.payment_id()), int64_t{payment.status()},
                      std::string_view(payment.transaction_id()), std::string_view(bytes)});
}

HandlerOutcome PaymentService::Prepare(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CPreparePayment&>(call.message);
    auto reply = std::make_shared<SPreparePayment>();
    Payment& payment = *reply->mutable_payment();
    // Throws when no random bytes are available, before anything is stored.
    payment.set_payment_id(
        engine::crypto::Hex::Encode(engine::crypto::SecureRandom::Generate(kPaymentIdBytes).value()));
    payment.set_player_id(static_cast<uint64_t>(*call.player));
    payment.set_product_id(request.product_id());
    payment.set_status(Payment::PREPARED);
    const std::string bytes = payment.SerializeAsString();
    std::lock_guard lock(_mutex);
    _insert->Execute({std::string_view(payment.payment_id()), *call.player, int64_t{Payment::PREPARED},
                      std::string_view(""), std::string_view(bytes)});
    return {0, "ok", reply};
}

// An empty result means success, and only then is payment filled in. Another player's payment gets
// the same answer as an unknown id, so the reply does not reveal that it exists.
std::optional<HandlerOutcome> PaymentService::OpenPaymentOrError(int64_t playerId,
                                                                 const std::string& paymentId,
                                                                 Payment& payment) {
    const auto found = Find(paymentId);
    if (!found || found->player_id() != static_cast<uint64_t>(playerId))
        return Refused(ErrorCode::PAYMENT_NOT_EXISTS_ERROR, "payment not exists");
    if (found->status() == Payment::FULFILLED)
        return Refused(ErrorCode::PAYMENT_ALREADY_FULFILLED_ERROR, "payment already fulfilled");
    payment = *found;
    return std::nullopt;
}

HandlerOutcome PaymentService::Verify(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CVerifyPayment&>(call.message);
    std::lock_guard lock(_mutex);
    Payment payment;
    if (auto refused = OpenPaymentOrError(*call.player, request.payment_id(), payment)) return *refused;
    const auto receipt = engine::StoreReceipt::Verify(request.receipt(), _receiptKey);
    // The receipt must match on both sides: the product chosen at prepare and the transaction
    // named in this request.
    if (!receipt || receipt->productId != payment.product_id() ||
        receipt->orderId != request.transaction_id())
        return Refused(ErrorCode::PAYMENT_VERIFY_ERROR, "payment verify error");
    const bool verifiedElsewhere =
        _verifiedElsewhere
            ->QueryValue({std::string_view(request.transaction_id()), std::string_view(payment.payment_id()),
                          int64_t{Payment::PREPARED}})
            .has_value();
    // Read before the status is overwritten below; it later decides both the credit and
    // is_duplicate.
    const bool verifiedHere = payment.status() == Payment::VERIFIED;
    // Say payment P1 was verified with transaction T1. P2 with T1 is refused as verified
    // elsewhere, P1 with T2 is refused as a change of transaction, and P1 with T1 again passes as
    // a duplicate.
    if (verifiedElsewhere || (verifiedHere && payment.transaction_id() != request.transaction_id()))
        return Refused(ErrorCode::PAYMENT_VERIFY_ERROR, "payment verify error");
    payment.set_status(Payment::VERIFIED);
    payment.set_transaction_id(request.transaction_id());
    payment.set_purchase_token(receipt->purchaseToken);
    payment.set_is_test(receipt->isTest);
    payment.set_iso_currency_code(request.iso_currency_code());
    payment.set_localized_price(request.localized_price());
    Store(payment);
    // Only the first verification fixes the credit. A repeat rewrites the currency code and price
    // but leaves the credit, even if the product would credit something else by then.
    if (!verifiedHere && _creditAtVerification) {
        const std::string credit = _creditAtVerification(*call.player, payment.product_id(), call.nowMs);
        _setCredit->Execute({std::string_view(payment.payment_id()), std::string_view(credit)});
    }
    auto reply = std::make_shared<SVerifyPayment>();
    *reply->mutable_payment() = payment;
    // Set on the reply after Store, so the flag describes this answer and is not saved with the
    // payment.
    reply->mutable_payment()->set_is_duplicate(verifiedHere);
    return {0, "ok", reply};
}

HandlerOutcome PaymentService::Fulfill(const HandlerCall& call) {
    const auto& request = dynamic_cast<const CFulfillPayment&>(call.message);
    std::lock_guard lock(_mutex);
    Payment payment;
    if (auto refused = OpenPaymentOrError(*call.player, request.payment_id(), payment)) return *refused;
    // Once stored, the payment drops out of Unfulfilled, and a second fulfil or verify is refused
    // by OpenPaymentOrError.
    payment.set_status(Payment::FULFILLED);
    Store(payment);
    auto reply = std::make_shared<SFulfillPayment>();
    *reply->mutable_payment() = payment;
    return {0, "ok", reply};
}

HandlerOutcome PaymentService::ListUnfulfilled(const HandlerCall& call) {
    std::lock_guard lock(_mutex);
    auto reply = std::make_shared<SListUnfulfilledPayments>();
    // The list is a temporary that the loop keeps alive, so its payments can be moved into the
    // reply.
    for (Payment& payment : Unfulfilled(*call.player)) *reply->add_payments() = std::move(payment);
    return {0, "ok", reply};
}

}  // namespace localserver
