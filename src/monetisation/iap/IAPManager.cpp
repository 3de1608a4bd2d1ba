/*
 * Carries a purchase through its steps: prepare on the server, start at the store, verify the
 * receipt on the server, confirm at the store, fulfil on the server. `unfulfilledPayments` keeps
 * an entry per product with its status and is saved as it changes, so that a purchase cut short
 * can be taken up again through RequestUnfulfilledPaymentsAndTryVerify. `isPurchaseInProgress`
 * admits one purchase at a time, and `callback` holds the caller to be answered. Confirmations run
 * from Update through a queue, and the server replies hold the manager weakly, ending without
 * effect once it is gone.
 */
#include "monetisation/iap/IAPManager.h"

#include <charconv>
#include <utility>

#include "analytics/BIManager.h"
#include "framework/DebugUtil.h"
#include "monetisation/iap/IapDetailEvent.h"
#include "net/account/SDK.h"
#include "net/api/APIManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageManager.h"
#include "platform/error_code.pb.h"
#include "platform/json/Json.h"
#include "platform/payment.pb.h"

namespace MirelSDK {

namespace {

// These numbers are positions in the name table of FailureReasonName, so a constant and its name
// must change together.
constexpr int kPurchasingUnavailable = 0;
constexpr int kExistingPurchasePending = 1;
constexpr int kProductUnavailable = 2;
constexpr int kSignatureInvalid = 3;
constexpr int kDuplicateTransaction = 6;
// Also the last index of the name table and thus the bound FailureReasonName checks against.
constexpr int kUnknown = 7;

// Errors that settle a payment for good. In VerifyPayment any other code leaves the entry's status
// alone, so that the same receipt can be sent again.
bool ClosesPayment(int errorCode) {
    return errorCode == ErrorCode::PAYMENT_NOT_EXISTS_ERROR ||
           errorCode == ErrorCode::PAYMENT_ALREADY_FULFILLED_ERROR || errorCode == ErrorCode::PAYMENT_VERIFY_ERROR;
}

// The states before the server has accepted the receipt. BEFORE_VERIFIED is saved just before a
// request goes out, so an entry found in it later may or may not have reached the server and is
// verified again.
bool AwaitsVerification(PaymentStatus status) {
    return status == PaymentStatus::PREPARED || status == PaymentStatus::BEFORE_VERIFIED;
}

// Paid and not yet closed: verified or credited, or awaiting verification with a receipt.
bool HoldsPaidPurchase(const UnfulfilledPayment& entry) {
    return entry.Status == PaymentStatus::VERIFIED || entry.Status == PaymentStatus::FULFILLED ||
           (AwaitsVerification(entry.Status) && !entry.Receipt.empty());
}

template <class Request, class Reply>
void Send(const Request& request, std::function<void(const std::shared_ptr<Reply>&)> onReply,
          std::function<void(ErrorCode, const std::string&, const std::shared_ptr<Reply>&)> onError) {
    APIManager::Instance()->Send<Request, Reply>(request, std::move(onReply), std::move(onError));
}

// The store's failure reasons, by number.
std::string FailureReasonName(int reason) {
    static constexpr const char* kNames[] = {"PurchasingUnavailable", "ExistingPurchasePending",
                                             "ProductUnavailable",    "SignatureInvalid",
                                             "UserCancelled",         "PaymentDeclined",
                                             "DuplicateTransaction",  "Unknown"};
    // 2 gives "ProductUnavailable", while 9, outside the table, comes back as "9".
    return reason >= 0 && reason <= kUnknown ? kNames[reason] : std::to_string(reason);
}

std::string Metadata(const engine::StoreProduct& product, std::string engine::StoreProductMetadata::*field) {
    // A product without metadata gives an empty string, so price and currency can be asked for
    // without a check.
    return product.metadata ? (*product.metadata).*field : std::string();
}

}  // namespace

// Turns a request away before anything is sent if the store is not ready, a purchase is running,
// the product cannot be bought or an earlier payment for it is open. Only then does it ask the
// server for a payment id, and the store is started from that reply.
void IAPManager::PurchaseProduct(const std::string& productId, PurchaseCallback cb) {
    IapDetailEvent::Send(BiEventCommon::IAP_STEP_START, productId);
    // Answers through the `cb` of this call and not through the stored `callback`, which may
    // belong to a purchase in flight.
    const auto refuse = [&](int reason, const std::optional<engine::StoreProduct>& product = std::nullopt) {
        if (cb) cb(false, productId, product, reason, {});
    };
    if (!IsInitialized()) {
        IapDetailEvent::LogError("IAPManager: PurchaseProduct " + productId + " failed. Not initialized.");
        return refuse(kPurchasingUnavailable);
    }
    if (isPurchaseInProgress) return refuse(kDuplicateTransaction);
    const std::optional<engine::StoreProduct> product = StoreProductOf(productId);
    if (!product || !product->availableToPurchase) {
        IapDetailEvent::LogError(
            "IAPManager: PurchaseProduct: FAILED. Not purchasing product, either is not found or is not "
            "available for purchase");
        return refuse(kProductUnavailable);
    }
    // A new prepare would replace the entry of a paid purchase that only recovery can finish.
    if (IsProductAlreadyOwned(productId) || KeptForAnotherPlayer(productId)) {
        IapDetailEvent::LogError("IAPManager: PurchaseProduct " + productId +
                                 " failed. An earlier purchase of it is not finished.");
        return refuse(kExistingPurchasePending);
    }
    DebugUtil::Log("IAPManager: Purchasing product asychronously: '{0}'", productId);
    // The progress flag is still clear while the prepare request is out, so two calls can both get
    // this far. The first reply starts its purchase, and a second one arriving while that runs is
    // turned away by the repeated check below.
    PreparePayment(*product, [weak = weak_from_this(), product = *product, cb](bool prepared) mutable {
        const auto self = weak.lock();
        if (!self) return;
        if (!prepared) {
            IapDetailEvent::LogError("IAPManager: prepare product " + product.id + " failed");
            if (cb) cb(false, product.id, product, kProductUnavailable, {});
            return;
        }
        if (self->isPurchaseInProgress) {
            if (cb) cb(false, product.id, std::nullopt, kDuplicateTransaction, {});
            return;
        }
        // The account can change while the request is out, which makes a paid entry of this
        // product another player's.
        if (self->KeptForAnotherPlayer(product.id)) {
            if (cb) cb(false, product.id, std::nullopt, kExistingPurchasePending, {});
            return;
        }
        self->StartPurchase(product, std::move(cb));
    });
}

void IAPManager::StartPurchase(const engine::StoreProduct& product, PurchaseCallback cb) {
    // Flag and product are set before the store is called, because OnStorePurchase takes a
    // delivery as asked for only when the flag is set and the product matches `_purchasing`.
    isPurchaseInProgress = true;
    _purchasing = product.id;
    m_Controller->InitiatePurchase(product.id);
    if (cb) callback = std::move(cb);
    IapDetailEvent::Send(BiEventCommon::IAP_STEP_INITIATE, product.id);
}

// Gets a payment id from the server and records it in a PREPARED entry without transaction or
// receipt, tied to the current player. `cb` gets true on a successful reply even if the entry was
// left alone, so the caller has to check the purchase state again itself.
void IAPManager::PreparePayment(const engine::StoreProduct& product, StepCallback cb) {
    CPreparePayment request;
    request.set_product_id(product.id);
    const std::string productId = product.id;
    Send<CPreparePayment, SPreparePayment>(
        request,
        [weak = weak_from_this(), productId, cb](const std::shared_ptr<SPreparePayment>& reply) {
            const auto self = weak.lock();
            if (!self) return;
            const std::string& paymentId = reply->payment().payment_id();
            DebugUtil::Log("prepare purchase with productId = {0} paymentId = {1}", productId, paymentId);
            IapDetailEvent::Send(BiEventCommon::IAP_STEP_PREPARE, productId, paymentId, "success");
            // A purchase started meanwhile may own the product's entry, and another player's paid one
            // waits for that player: a late reply leaves them alone.
            if (!self->isPurchaseInProgress && !self->KeptForAnotherPlayer(productId)) {
                self->unfulfilledPayments.Set(
                    productId, {paymentId, productId, "", PaymentStatus::PREPARED, "", CurrentPlayer()});
                self->SaveUnfulfilledPayments();
            }
            cb(true);
        },
        [weak = weak_from_this(), productId, cb](ErrorCode code, const std::string& text,
                                                 const std::shared_ptr<SPreparePayment>&) {
            // Tested only so that `cb` does not run once the manager is gone.
            if (!weak.lock()) return;
            IapDetailEvent::LogError("IAPManager: prepare purchase failed with errno = {0} errmsg = {1}",
                                     static_cast<int>(code), text);
            IapDetailEvent::Send(BiEventCommon::IAP_STEP_PREPARE, productId, "", text);
            cb(false);
        });
}

// Pending leaves the transaction open at the store until ConfirmPendingPurchase closes it, which
// for a purchase in progress happens only after the server has verified the receipt. Complete
// leaves nothing to confirm.
engine::PurchaseProcessingResult IAPManager::OnStorePurchase(const engine::StoreProduct& product) {
    DebugUtil::Log("IAPManager: Purchase OK: " + product.id);
    IapDetailEvent::Send(BiEventCommon::IAP_STEP_CALLBACK, product.id);
    // With a purchase of A running, a delivery of B is not taken as its answer.
    // RecordUnaskedDelivery then decides whether the store has to keep the delivery open.
    if (!isPurchaseInProgress || product.id != _purchasing) {
        IapDetailEvent::Send(BiEventCommon::IAP_STEP_CALLBACK, product.id, {}, "purchase_not_in_progress");
        return RecordUnaskedDelivery(product) ? engine::PurchaseProcessingResult::Pending
                                              : engine::PurchaseProcessingResult::Complete;
    }
    const std::string productId = product.id;
    // The delivered product is copied into the callback, so the later answer carries it as the
    // store handed it over. The closing `true` allows one more attempt after a server error.
    VerifyPayment(productId, product.transactionID, product.receipt,
                  [weak = weak_from_this(), productId, product](bool verified) {
                      if (const auto self = weak.lock()) self->EnqueueConfirmation(productId, product, verified);
                  },
                  true);
    return engine::PurchaseProcessingResult::Pending;
}

// Leaves the confirmation to a later drain in Update instead of running it inside the server's
// reply. `held` is the product that the final answer will carry.
void IAPManager::EnqueueConfirmation(const std::string& productId, std::optional<engine::StoreProduct> held,
                                     bool verified) {
    callbackActionQueue.Push([weak = weak_from_this(), productId, held = std::move(held), verified] {
        const auto self = weak.lock();
        if (!self) return;
        if (verified) {
            self->DoConfirmPendingPurchaseByID(productId, held);
        } else {
            self->DoConfirmPurchaseFailedByID(productId, held);
        }
    });
}

// Builds the verification callback for recovery, where no store delivery supplies the product. It
// is looked up now, when the request is made, and may be empty.
IAPManager::StepCallback IAPManager::ConfirmationOf(const std::string& productId) {
    return [weak = weak_from_this(), productId, held = StoreProductOf(productId)](bool verified) {
        if (const auto self = weak.lock()) self->EnqueueConfirmation(productId, held, verified);
    };
}

// Checks the entry, saves transaction and receipt in it and sends both to the server. An unknown
// product, an empty argument, a missing entry or a wrong status gives `cb(false)` at once, with
// nothing saved or sent. With `retry` set, a server error leads to a second call that has it
// cleared, so at most two requests go out.
void IAPManager::VerifyPayment(const std::string& productId, const std::string& transactionId,
                               const std::string& receipt, StepCallback cb, bool retry) {
    const std::optional<engine::StoreProduct> product = StoreProductOf(productId);
    if (!product) {
        IapDetailEvent::LogError("IAPManager: verify purchase failed with product = null, productId = " +
                                 productId);
        return cb(false);
    }
    if (productId.empty() || transactionId.empty() || receipt.empty()) {
        // The receipt itself is never written to a log.
        IapDetailEvent::LogError(
            "IAPManager: verify purchase productId {0} failed ! check arguments error transactionID:{1}  "
            "receipt:{2} !",
            productId, transactionId, receipt.empty() ? "(empty)" : "(given)");
        return cb(false);
    }
    UnfulfilledPayment* entry = unfulfilledPayments.Find(productId);
    if (!entry) {
        IapDetailEvent::LogError("IAPManager: verify purchase productId {0} not found in unfulfilledPayments",
                                 productId);
        return cb(false);
    }
    // The lines below would set an entry that is already verified, credited or rejected back to
    // BEFORE_VERIFIED.
    if (!AwaitsVerification(entry->Status)) {
        IapDetailEvent::LogError("IAPManager: verify purchase productId {0} wrong status {1} unfulfilledPayments",
                                 productId, static_cast<int>(entry->Status));
        return cb(false);
    }
    // Saved before the request goes out: with the receipt in the entry, IsProductAlreadyOwned
    // recognises it after a restart and recovery can verify it again from the stored values.
    entry->TransactionId = transactionId;
    entry->Receipt = receipt;
    entry->Status = PaymentStatus::BEFORE_VERIFIED;
    // Copied for the callbacks, which run later, when `entry` may no longer point to a valid
    // element.
    const std::string paymentId = entry->PaymentId;
    SaveUnfulfilledPayments();

    CVerifyPayment request;
    request.set_payment_id(paymentId);
    request.set_transaction_id(transactionId);
    request.set_receipt(receipt);
    request.set_iso_currency_code(Metadata(*product, &engine::StoreProductMetadata::isoCurrencyCode));
    request.set_localized_price(Metadata(*product, &engine::StoreProductMetadata::localizedPrice));
    Send<CVerifyPayment, SVerifyPayment>(
        request,
        [weak = weak_from_this(), productId, product = *product, paymentId,
         cb](const std::shared_ptr<SVerifyPayment>& reply) {
            const auto self = weak.lock();
            if (!self) return;
            const Payment& payment = reply->payment();
            // The entry has to be VERIFIED before `cb` queues the confirmation, because
            // DoConfirmPendingPurchaseByID credits only an entry in that state.
            self->OnVerifyReply(productId, paymentId, payment.is_duplicate());
            cb(true);
            self->ReportRevenue(productId, product, payment.transaction_id(), payment.is_test());
        },
        [weak = weak_from_this(), productId, transactionId, receipt, paymentId, cb, retry](
            ErrorCode code, const std::string& text, const std::shared_ptr<SVerifyPayment>&) {
            const auto self = weak.lock();
            if (!self) return;
            IapDetailEvent::LogError("IAPManager: verify purchase productId {0} failed with errno = {1} errmsg = {2}",
                                     productId, static_cast<int>(code), text);
            IapDetailEvent::Send(BiEventCommon::IAP_STEP_VERIFY, productId, paymentId, text);
            // Looked up again, since the entry may have been changed or removed while the request
            // was out.
            UnfulfilledPayment* entry = self->unfulfilledPayments.Find(productId);
            if (entry && ClosesPayment(code)) {
                // This status rules out the retry below and keeps the entry out of recovery. The
                // failure path still sends a fulfilment for it, and either reply to that removes
                // the entry if its payment id is unchanged.
                entry->Status = PaymentStatus::VERIFYFAILED;
                self->SaveUnfulfilledPayments();
            }
            // A first error with an entry still open sends the same receipt once more; a second
            // one ends in `cb(false)`, with the entry and its receipt kept for recovery.
            if (retry && entry && entry->Status != PaymentStatus::VERIFYFAILED) {
                self->VerifyPayment(productId, transactionId, receipt, cb, false);
            } else {
                cb(false);
            }
        });
}

// A payment the server calls a duplicate is treated as verified like any other; only the log line
// and the event text differ.
void IAPManager::OnVerifyReply(const std::string& productId, const std::string& paymentId, bool duplicate) {
    DebugUtil::Log(duplicate ? "IAPManager: verify purchase duplicate productId = {0} paymentId = {1}"
                             : "IAPManager: verify purchase success productId = {0} paymentId = {1}",
                   productId, paymentId);
    IapDetailEvent::Send(BiEventCommon::IAP_STEP_VERIFY, productId, paymentId,
                         duplicate ? "duplicate" : "success");
    if (UnfulfilledPayment* entry = unfulfilledPayments.Find(productId)) {
        entry->Status = PaymentStatus::VERIFIED;
        SaveUnfulfilledPayments();
    }
}

// Reports the purchase to the tracking providers that are set. Transaction id and test mark come
// from the server's reply, price text and currency from the store's metadata.
void IAPManager::ReportRevenue(const std::string& productId, const engine::StoreProduct& product,
                               const std::string& transactionId, bool isTest) {
    const std::string priceText = Metadata(product, &engine::StoreProductMetadata::localizedPrice);
    double price = 0;
    std::from_chars(priceText.data(), priceText.data() + priceText.size(), price);
    engine::json::Json report = engine::json::Json::object();
    report["price"] = price;
    report["currency"] = Metadata(product, &engine::StoreProductMetadata::isoCurrencyCode);
    report["transactionId"] = transactionId;
    report["isTest"] = isTest;
    report["productId"] = productId;
    const std::string text = engine::json::WriteCompact(report);
    const Mirelkit::SDK& sdk = Mirelkit::SDK::GetInstance();
    for (const auto& provider : {sdk.dataProvider, sdk.servicesProvider}) {
        if (provider) provider->TrackEvent("purchase", 0, text);
    }
}

// Runs from the queue after a successful verification. The caller is answered as soon as the
// fulfilment is sent, without waiting for its reply, so a failing fulfilment does not turn the
// success into a failure. The progress flag stays set until that reply arrives.
void IAPManager::DoConfirmPendingPurchaseByID(const std::string& productId,
                                              const std::optional<engine::StoreProduct>& held) {
    // An end before the commit leaves the entry VERIFIED, to be confirmed and reported by recovery.
    if (m_Controller) m_Controller->ConfirmPendingPurchase(productId);
    // Taken before the fulfilment is sent, because its reply may remove the entry; it stays empty
    // when there is no entry.
    std::string transactionId;
    if (UnfulfilledPayment* entry = unfulfilledPayments.Find(productId)) {
        transactionId = entry->TransactionId;
        // Credited from here on: a restart only sends the fulfilment again and claims the recorded credit,
        // it never reports the purchase twice.
        if (entry->Status == PaymentStatus::VERIFIED) {
            entry->Status = PaymentStatus::FULFILLED;
            SaveFulfilledWithCredit(transactionId, productId);
        }
    }
    FulfillInConfirmation(productId);
    Answer(true, productId, held, kUnknown, transactionId);
}

// Does not confirm at the store. FulfillPayment sends a rejected entry to the server to have it
// closed, but refuses one still awaiting verification, which thus keeps its receipt for recovery.
void IAPManager::DoConfirmPurchaseFailedByID(const std::string& productId,
                                             const std::optional<engine::StoreProduct>& held) {
    FulfillInConfirmation(productId);
    Answer(false, productId, held, kUnknown);
}

// Ends the running purchase: the flag falls when FulfillPayment calls back, whatever the result. A
// refusal inside FulfillPayment clears it at once, a request only with its reply, and until then
// PurchaseProduct turns new purchases away.
void IAPManager::FulfillInConfirmation(const std::string& productId) {
    // Only recorded; the fulfilment goes ahead without a running purchase too.
    if (!isPurchaseInProgress)
        IapDetailEvent::Send(BiEventCommon::IAP_STEP_FAILURE, productId, {}, "purchase_not_in_progress");
    FulfillPayment(productId, [weak = weak_from_this()](bool) {
        if (const auto self = weak.lock()) self->isPurchaseInProgress = false;
    });
}

// Tells the server to close the payment and removes the entry once it has. `cb` gets true after a
// successful reply or when an error still closed the entry, and false when the entry is missing,
// not yet verified or kept.
void IAPManager::FulfillPayment(const std::string& productId, StepCallback cb) {
    const UnfulfilledPayment* entry = unfulfilledPayments.Find(productId);
    if (!entry) {
        IapDetailEvent::LogError("IAPManager: fulfill purchase productId {0} not found in unfulfilledPayments",
                                 productId);
        return cb(false);
    }
    // Stops payments the server has not judged yet. VERIFIED, FULFILLED and VERIFYFAILED go
    // through, the last so that a rejected payment is closed as well.
    if (AwaitsVerification(entry->Status)) {
        IapDetailEvent::LogError("IAPManager: fulfill purchase productId {0} wrong status {1} unfulfilledPayments",
                                 productId, static_cast<int>(entry->Status));
        return cb(false);
    }
    const std::string paymentId = entry->PaymentId;
    // Marks the product while its request is out; both replies take the mark off before they call
    // back.
    _fulfilling.insert(productId);
    CFulfillPayment request;
    request.set_payment_id(paymentId);
    Send<CFulfillPayment, SFulfillPayment>(
        request,
        [weak = weak_from_this(), productId, paymentId, cb](const std::shared_ptr<SFulfillPayment>&) {
            const auto self = weak.lock();
            if (!self) return;
            self->_fulfilling.erase(productId);
            DebugUtil::Log("IAPManager: fulfill purchase success productId = {0} paymentId = {1}", productId,
                           paymentId);
            IapDetailEvent::Send(BiEventCommon::IAP_STEP_FULFILL, productId, paymentId, "success");
            const UnfulfilledPayment* entry = self->unfulfilledPayments.Find(productId);
            // The product may have a newer payment by now: a reply for payment P1 leaves an entry
            // that carries P2 in place.
            if (entry && entry->PaymentId == paymentId) {
                self->unfulfilledPayments.Remove(productId);
                self->SaveUnfulfilledPayments();
            }
            cb(true);
        },
        [weak = weak_from_this(), productId, paymentId, cb](ErrorCode code, const std::string& text,
                                                             const std::shared_ptr<SFulfillPayment>&) {
            const auto self = weak.lock();
            if (!self) return;
            self->_fulfilling.erase(productId);
            IapDetailEvent::LogError("IAPManager: fulfill purchase productId {0} failed with errno = {1} errmsg = {2}",
                                     productId, static_cast<int>(code), text);
            IapDetailEvent::Send(BiEventCommon::IAP_STEP_FULFILL, productId, paymentId, text);
            self->OnFulfillError(productId, paymentId, code, cb);
        });
}

// Decides whether a failed fulfilment still ends the entry. A FULFILLED entry answered with
// PAYMENT_ALREADY_FULFILLED_ERROR is removed and `cb` gets true; with an error outside
// ClosesPayment it stays for another attempt and `cb` gets false.
void IAPManager::OnFulfillError(const std::string& productId, const std::string& paymentId, int errorCode,
                                const StepCallback& cb) {
    const UnfulfilledPayment* entry = unfulfilledPayments.Find(productId);
    // A rejected verification is closed either way; a credited one once the server knows the payment is
    // closed. A verified one stays for its confirmation.
    const bool closed =
        entry && entry->PaymentId == paymentId &&
        (entry->Status == PaymentStatus::VERIFYFAILED ||
         (entry->Status == PaymentStatus::FULFILLED && ClosesPayment(errorCode)));
    if (closed) {
        unfulfilledPayments.Remove(productId);
        SaveUnfulfilledPayments();
    }
    cb(closed);
}

void IAPManager::OnStorePurchaseFailed(const engine::StoreProduct& product, int reason) {
    const std::string name = FailureReasonName(reason);
    DebugUtil::Log("purchase failed. reason is " + name);
    // Cleared before Answer runs the callback, so that the callback can start another purchase
    // straight away.
    isPurchaseInProgress = false;
    IapDetailEvent::Send(BiEventCommon::IAP_STEP_FAILURE, product.id, {}, name);
    // A paid entry of this or another player means the open transaction is still needed, so it is
    // left alone. Without one it is confirmed at the store from the queue.
    if (reason == kDuplicateTransaction && !IsProductAlreadyOwned(product.id) && !KeptForAnotherPlayer(product.id)) {
        const std::string productId = product.id;
        callbackActionQueue.Push([weak = weak_from_this(), productId] {
            const auto self = weak.lock();
            // StoreProductOf is empty without a controller, so this test also covers the use of
            // `m_Controller` below.
            if (!self || !self->StoreProductOf(productId)) return;
            self->m_Controller->ConfirmPendingPurchase(productId);
            IapDetailEvent::Send(BiEventCommon::IAP_STEP_FAILURE, productId, {},
                                 "duplicate_transaction_not_owned_confirm");
        });
        IapDetailEvent::Send(BiEventCommon::IAP_STEP_FAILURE, productId, {}, "duplicate_transaction_not_owned");
    }
    Answer(false, product.id, product, reason);
}

// Replaces the payment id of an existing entry with the server's; it never adds an entry. Another
// player's entry is left alone, and an equal id saves nothing.
void IAPManager::SetUnfulfilledPaymentId(const std::string& productId, const std::string& paymentId) {
    if (productId.empty() || paymentId.empty()) {
        IapDetailEvent::LogError("IAPManager: SetUnfulfilledPaymentId error productId : " + productId +
                                 "  paymentId : " + paymentId);
        return;
    }
    UnfulfilledPayment* entry = unfulfilledPayments.Find(productId);
    if (!entry || IsAnotherPlayers(*entry) || entry->PaymentId == paymentId) return;
    entry->PaymentId = paymentId;
    SaveUnfulfilledPayments();
}

void IAPManager::RequestUnfulfilledPaymentsAndTryVerify(PurchaseCallback cb, const std::string& checkProductId) {
    Send<CListUnfulfilledPayments, SListUnfulfilledPayments>(
        CListUnfulfilledPayments(),
        [weak = weak_from_this(), cb, checkProductId](const std::shared_ptr<SListUnfulfilledPayments>& reply) {
            const auto self = weak.lock();
            if (!self) return;
            DebugUtil::Log("CListUnfulfilledPayments success !");
            for (const Payment& payment : reply->payments())
                self->SetUnfulfilledPaymentId(payment.product_id(), payment.payment_id());
            // The ids are brought up to date first, because the verification and fulfilment
            // requests identify the payment by the entry's id.
            self->VerifyUnfulfilledPayment(cb, checkProductId);
        },
        [weak = weak_from_this()](ErrorCode code, const std::string& text,
                                  const std::shared_ptr<SListUnfulfilledPayments>& reply) {
            if (!weak.lock()) return;
            IapDetailEvent::LogError("CListUnfulfilledPayments error : " + std::to_string(static_cast<int>(code)) +
                                     "  " + text + "  " + (reply ? reply->ShortDebugString() : "null"));
        });
}

// Takes up at most one unfinished payment per call: that of `productId`, or with an empty id the
// first one that qualifies. Refusals give 3 when there are no products or no entries, 7 when no
// entry qualifies and 6 when a purchase is running.
void IAPManager::VerifyUnfulfilledPayment(PurchaseCallback cb, const std::string& productId) {
    const auto refuse = [&](int reason) {
        if (cb) cb(false, productId, std::nullopt, reason, {});
    };
    const std::optional<std::vector<engine::StoreProduct>> products = GetAllProductInfo();
    if (!products || products->empty() || unfulfilledPayments.empty()) return refuse(kSignatureInvalid);
    const UnfulfilledPayment* found = nullptr;
    for (const auto& [id, entry] : unfulfilledPayments) {
        if (IsProductAlreadyOwned(id) && (productId.empty() || id == productId)) {
            found = &entry;
            break;
        }
    }
    if (!found) return refuse(kUnknown);
    // A purchase in flight keeps its own callback.
    if (isPurchaseInProgress) return refuse(kDuplicateTransaction);
    if (cb) callback = std::move(cb);
    // Recovery takes the same flag as a new purchase, so the two cannot overlap, and it is
    // released in the same way by FulfillInConfirmation.
    isPurchaseInProgress = true;
    _purchasing = found->ProductId;
    // Copied because the calls below take its fields by reference while VerifyPayment writes to
    // the stored entry.
    const UnfulfilledPayment entry = *found;
    if (entry.Status == PaymentStatus::VERIFIED) {
        // Verified in an earlier run that ended before its confirmation: only the confirmation is left.
        EnqueueConfirmation(entry.ProductId, StoreProductOf(entry.ProductId), true);
        return;
    }
    // Uses the stored transaction and receipt, so the store need not deliver again, and ends in
    // the same queued confirmation as a new purchase.
    VerifyPayment(entry.ProductId, entry.TransactionId, entry.Receipt, ConfirmationOf(entry.ProductId), true);
}

// True for this player's payment that is paid but not yet credited. FULFILLED is left out, unlike
// in HoldsPaidPurchase, so a credited entry is not verified again. A PREPARED entry without a
// receipt does not count either, so an abandoned purchase can be started anew.
bool IAPManager::IsProductAlreadyOwned(const std::string& productId) const {
    const UnfulfilledPayment* entry = unfulfilledPayments.Find(productId);
    if (!entry || IsAnotherPlayers(*entry)) return false;
    return entry->Status == PaymentStatus::VERIFIED || (AwaitsVerification(entry->Status) && !entry->Receipt.empty());
}

// Guards another player's paid entry from being replaced by a new prepare. FULFILLED counts here,
// so the entry also stays while its fulfilment is outstanding.
bool IAPManager::KeptForAnotherPlayer(const std::string& productId) const {
    const UnfulfilledPayment* entry = unfulfilledPayments.Find(productId);
    return entry && IsAnotherPlayers(*entry) && HoldsPaidPurchase(*entry);
}

// A stored id of 0 counts as no known player, just like a missing record.
std::optional<uint64_t> IAPManager::CurrentPlayer() {
    const std::shared_ptr<StorageCommon> record = StorageManager::Instance()->GetStorage<StorageCommon>();
    if (!record || record->PlayerId() == 0) return std::nullopt;
    return record->PlayerId();
}

// An entry without a player id belongs to whoever is playing. One with an id is another's even
// while no player is known: 42 against none is true, 42 against 42 is false.
bool IAPManager::IsAnotherPlayers(const UnfulfilledPayment& entry) {
    return entry.PlayerId && entry.PlayerId != CurrentPlayer();
}

// `paymentId` is emptied when there is no entry, so the caller's old value does not remain.
bool IAPManager::GetPaymentId(const std::string& productId, std::string& paymentId) const {
    const UnfulfilledPayment* entry = unfulfilledPayments.Find(productId);
    paymentId = entry ? entry->PaymentId : std::string();
    return entry != nullptr;
}

// Queued confirmations run only from here; without these calls a verified purchase would be
// neither confirmed at the store nor answered.
void IAPManager::Update(float) {
    callbackActionQueue.Drain();
}

// Gives the result to the stored callback at most once; a second answer, or one for a purchase
// started without a callback, does nothing.
void IAPManager::Answer(bool success, const std::string& productId,
                        const std::optional<engine::StoreProduct>& product, int failureReason,
                        const std::string& transactionId) {
    if (!callback) return;
    // Emptied before the call, because the callback may start a purchase that stores its own, and
    // clearing afterwards would wipe that out.
    const PurchaseCallback cb = std::exchange(callback, nullptr);
    cb(success, productId, product, failureReason, transactionId);
}

// Without a controller the result is empty, which callers handle like a product the store does not
// have.
std::optional<engine::StoreProduct> IAPManager::StoreProductOf(const std::string& productId) const {
    return m_Controller ? m_Controller->WithID(productId) : std::nullopt;
}

}  // namespace MirelSDK
