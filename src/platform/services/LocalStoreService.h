#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/StoreService.h"

namespace engine {

// The store of this machine, scripted by tests. It offers the products it is told of; a purchase is
// delivered with a new order id and a receipt signed under the receipt key (see StoreReceipt). A purchase
// the game keeps pending stays owned until confirmed: it is written to a file under the persistent data
// folder, so a new process finds it, and it is delivered again after every initialisation. Every
// listener call comes on the main thread in a later frame. Calls are recorded in order. Main thread only.
class LocalStoreService : public StoreService, public std::enable_shared_from_this<LocalStoreService> {
public:
    static constexpr const char* kPendingFileName = "local_store_pending.json";

    // A product the store offers.
    struct Offer {
        std::string localizedPrice;  // exact decimal text, "1.99"
        std::string localizedPriceString;
        std::string isoCurrencyCode = "USD";
        std::string localizedTitle;
        std::string localizedDescription;
        bool availableToPurchase = true;
        bool hasMetadata = true;
    };
    // An owned purchase not yet confirmed.
    struct PendingPurchase {
        std::string productId;
        std::string orderId;
        std::string receipt;
    };
    struct Call {
        std::string name;
        std::string argument;
        bool operator==(const Call&) const = default;
    };

    // The key receipts are signed with (a setting; never logged).
    void SetReceiptKey(std::string key) { receiptKey_ = std::move(key); }
    void SetOffer(const std::string& productId, Offer offer);
    // Asked at each initialisation for every registered id without an offer; none leaves it unoffered.
    using OfferSource = std::function<std::optional<Offer>(const std::string& productId)>;
    void SetOfferSource(OfferSource source) { offerSource_ = std::move(source); }
    // The next initialisation fails with this reason (0 to 2).
    void FailNextInitialize(int reason) { initializeFailure_ = reason; }
    // The next purchase of the product fails with this reason (0 to 7).
    void FailNextPurchase(const std::string& productId, int reason) { purchaseFailures_[productId] = reason; }
    // A purchase of the product that nobody started in this run (a payment approved late), delivered in
    // the next frame.
    void DeliverUnasked(const std::string& productId);
    // The next confirmation throws before the store has taken it, as an app ended there leaves it.
    void FailNextConfirmation() { failNextConfirmation_ = true; }

    void Initialize(const std::vector<std::string>& consumableIds,
                    std::weak_ptr<StoreListener> listener) override;
    std::vector<StoreProduct> Products() const override;
    std::optional<StoreProduct> WithID(const std::string& productId) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& productId) override;

    // The owned, unconfirmed purchases, oldest first, as the file holds them.
    static std::vector<PendingPurchase> Pending();
    // The same as the device lists its owned purchases: a JSON array whose elements hold under "json" the
    // purchase data as JSON text with "orderId" and "productId": the signed receipt.
    static std::string OwnedPurchasesText();
    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

private:
    StoreProduct ProductOf(const std::string& productId) const;
    void FinishInitialize();
    void Deliver(const PendingPurchase& purchase);
    // A new order with a signed receipt, delivered now.
    void DeliverNewPurchase(const std::string& productId);
    static void SavePending(const std::vector<PendingPurchase>& pending);
    static std::filesystem::path PendingFile();
    // Runs `action` on this store, on the main thread, in the next frame (not once the store is gone).
    void NextFrame(std::function<void(LocalStoreService&)> action);

    std::string receiptKey_;
    std::map<std::string, Offer> offers_;
    OfferSource offerSource_;
    std::optional<int> initializeFailure_;
    std::map<std::string, int> purchaseFailures_;
    std::vector<std::string> registered_;
    std::map<std::string, PendingPurchase> current_;  // the purchase each product holds
    std::weak_ptr<StoreListener> listener_;
    bool initialized_ = false;
    bool failNextConfirmation_ = false;
    std::vector<Call> calls_;
};

}  // namespace engine
