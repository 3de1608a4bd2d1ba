#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/version/OrderedMap.h"
#include "monetisation/iap/FrameActionQueue.h"
#include "monetisation/iap/UnfulfilledPayment.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeName.h"
#include "platform/services/StoreService.h"

namespace MirelSDK {

// Runs every consumable store purchase through the game server's payment service: prepare, store
// purchase, verification of the store's receipt, confirmation to the store, fulfilment, and one outcome
// to the caller. A journal of open payments, one per product, is stored whole (enciphered) after every
// change, so that a paid purchase survives a failed request, a late store callback and a restart:
//   - an entry paid and not verified (PREPARED or BEFORE_VERIFIED with a receipt) or verified and not yet
//     confirmed (VERIFIED) counts as owned and is finished by recovery;
//   - an entry credited and not yet fulfilled on the server (FULFILLED) has its fulfilment sent again at
//     the next start, and is never reported a second time.
// The store confirmation and the fulfilment always start in a frame after the verification reply: they
// run from a queue that Update drains each frame and that never drops an action.
// Main thread only, except EnqueueConfirmation.
class IAPManager : public engine::StoreListener, public std::enable_shared_from_this<IAPManager> {
public:
    // (success, product id, store product or none, failure reason 0 to 7, the journal entry's transaction
    // id on success, else empty).
    using PurchaseCallback =
        std::function<void(bool success, const std::string& productId,
                           const std::optional<engine::StoreProduct>& product, int failureReason,
                           const std::string& transactionId)>;
    using StepCallback = std::function<void(bool)>;
    // Records a verified purchase's credit (transaction id, product id) and gives the stored-settings key
    // and text of the credit journal, written in one commit with the entry's FULFILLED mark.
    using CreditRecorder = std::function<std::pair<std::string, std::string>(const std::string& transactionId,
                                                                             const std::string& productId)>;

    static constexpr const char* UNFULFILLED_PAYMENTS_KEY = "unfulfilled_payments";
    static constexpr float kInitRetrySeconds = 5;

    // A manager whose Update is a tick of the tick service and whose TryInit routine runs on the tick
    // service's object, for as long as the manager lives.
    static std::shared_ptr<IAPManager> Create();

    // Start-up: nothing once initialised. Otherwise keeps the ids, reads the stored journal back, sends
    // again the fulfilments of credited entries, records the owned purchases and starts the store (not
    // when the list is empty).
    void Init(const std::vector<std::string>& productIds);
    bool IsInitialized() const { return m_Controller != nullptr; }
    // Every store product; none before the store has started.
    std::optional<std::vector<engine::StoreProduct>> GetAllProductInfo() const;
    void InitStorePurchase(const std::vector<std::string>& productIds);
    // Every `kInitRetrySeconds`, until the manager is initialised or gone: Init with the last ids when the
    // device has a network and no start is under way.
    static engine::Routine TryInit(std::weak_ptr<IAPManager> manager);

    // Starts a purchase; `cb` gets its outcome once.
    void PurchaseProduct(const std::string& productId, PurchaseCallback cb);
    bool IsProductAlreadyOwned(const std::string& productId) const;
    bool GetPaymentId(const std::string& productId, std::string& paymentId) const;
    void SetCreditRecorder(CreditRecorder recorder) { creditRecorder = std::move(recorder); }

    // Recovery: a payment id from the server's list; the first owned entry (of `productId` when given)
    // verified, or confirmed when it is verified already; the server's list, then that verification.
    void SetUnfulfilledPaymentId(const std::string& productId, const std::string& paymentId);
    void VerifyUnfulfilledPayment(PurchaseCallback cb, const std::string& productId);
    void RequestUnfulfilledPaymentsAndTryVerify(PurchaseCallback cb, const std::string& checkProductId);

    void OnStoreInitializeFailed(int reason) override;
    engine::PurchaseProcessingResult OnStorePurchase(const engine::StoreProduct& product) override;
    void OnStorePurchaseFailed(const engine::StoreProduct& product, int reason) override;
    void OnStoreInitialized() override;

    // Queues the confirmation of a verification outcome for the next Update; `held` is the store product
    // as the purchase was verified. Safe from any thread.
    void EnqueueConfirmation(const std::string& productId, std::optional<engine::StoreProduct> held,
                             bool verified);
    // Runs the queued actions in order; an action's exception goes on to the tick service, the rest
    // run next frame.
    void Update(float dt);

    const OrderedMap<UnfulfilledPayment>& UnfulfilledPayments() const { return unfulfilledPayments; }
    bool IsPurchaseInProgress() const { return isPurchaseInProgress; }

private:
    IAPManager() = default;

    // Journal.
    void LoadUnfulfilledPayments();
    void SaveUnfulfilledPayments();
    // The entry marked FULFILLED and its credit recorded, in one commit.
    void SaveFulfilledWithCredit(const std::string& transactionId, const std::string& productId);
    void RecordOwnedPurchases(const std::string& ownedText);
    // A delivery that no purchase in progress is waiting for, kept in its product's entry for the
    // unfinished-order offer; false when the journal already holds it.
    bool RecordUnaskedDelivery(const engine::StoreProduct& product);
    void ResendFulfilments();

    // Purchase steps.
    void StartPurchase(const engine::StoreProduct& product, PurchaseCallback cb);
    void PreparePayment(const engine::StoreProduct& product, StepCallback cb);
    void VerifyPayment(const std::string& productId, const std::string& transactionId,
                       const std::string& receipt, StepCallback cb, bool retry);
    void OnVerifyReply(const std::string& productId, const std::string& paymentId, bool duplicate);
    void ReportRevenue(const std::string& productId, const engine::StoreProduct& product,
                       const std::string& transactionId, bool isTest);
    void FulfillPayment(const std::string& productId, StepCallback cb);
    void OnFulfillError(const std::string& productId, const std::string& paymentId, int errorCode,
                        const StepCallback& cb);
    void DoConfirmPendingPurchaseByID(const std::string& productId,
                                      const std::optional<engine::StoreProduct>& held);
    void DoConfirmPurchaseFailedByID(const std::string& productId,
                                     const std::optional<engine::StoreProduct>& held);
    // FulfillPayment whose outcome clears isPurchaseInProgress; a Failure event when none is in progress.
    void FulfillInConfirmation(const std::string& productId);
    // The confirmation of a verification outcome, queued with the product as the store now has it.
    StepCallback ConfirmationOf(const std::string& productId);
    // Calls and clears `callback`.
    void Answer(bool success, const std::string& productId, const std::optional<engine::StoreProduct>& product,
                int failureReason, const std::string& transactionId = {});

    // The player of the account record; none before a login.
    static std::optional<uint64_t> CurrentPlayer();
    // The entry was prepared for a player other than the current one: kept untouched until that player
    // is back.
    static bool IsAnotherPlayers(const UnfulfilledPayment& entry);
    // The product's entry is another player's and holds a paid purchase.
    bool KeptForAnotherPlayer(const std::string& productId) const;

    std::optional<engine::StoreProduct> StoreProductOf(const std::string& productId) const;
    void SetDeviceCurrency(const engine::StoreProductMetadata& metadata);
    std::shared_ptr<engine::StoreService> m_Controller;
    bool isPurchaseInProgress = false;
    // The product of the purchase or recovery in progress: only its delivery takes `callback`.
    std::string _purchasing;
    PurchaseCallback callback;
    CreditRecorder creditRecorder;
    FrameActionQueue callbackActionQueue;
    OrderedMap<UnfulfilledPayment> unfulfilledPayments;
    std::vector<std::string> productIds;
    bool isInitializing = false;
    // The store being started, until it answers.
    std::shared_ptr<engine::StoreService> _starting;
    // Products whose fulfilment request is on its way.
    std::set<std::string> _fulfilling;
};

}  // namespace MirelSDK

ENGINE_TYPE_NAME(MirelSDK::IAPManager, "MirelSDK.IAPManager")
