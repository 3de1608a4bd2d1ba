#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the store says of a product's price and texts.
struct StoreProductMetadata {
    std::string localizedTitle;
    std::string localizedDescription;
    std::string localizedPriceString;
    // The decimal price as exact invariant text ("1.99"), never a binary float.
    std::string localizedPrice;
    std::string isoCurrencyCode;
};

// One product of the store, with the purchase it currently holds (if any).
struct StoreProduct {
    std::string id;
    bool availableToPurchase = false;
    std::string transactionID;
    std::string receipt;
    std::optional<StoreProductMetadata> metadata;

    bool hasReceipt() const { return !receipt.empty(); }
};

enum class PurchaseProcessingResult { Complete, Pending };

// The store's calls into the game, always on the main thread. Failure reasons: initialisation 0 to 2
// (purchasing unavailable, no products available, app not known), purchases 0 to 7 (purchasing
// unavailable, existing purchase pending, product unavailable, signature invalid, user cancelled,
// payment declined, duplicate transaction, unknown).
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnStoreInitializeFailed(int reason) = 0;
    // Complete finishes the purchase; Pending keeps it owned until ConfirmPendingPurchase.
    virtual PurchaseProcessingResult OnStorePurchase(const StoreProduct& product) = 0;
    virtual void OnStorePurchaseFailed(const StoreProduct& product, int reason) = 0;
    virtual void OnStoreInitialized() = 0;
};

// The app store's purchasing service: consumable products registered by id, started with a listener.
// Main thread only.
class StoreService {
public:
    virtual ~StoreService() = default;

    static StoreService& Current();
    // The current service, shared by its holder for as long as it keeps it.
    static std::shared_ptr<StoreService> CurrentShared();
    static void SetCurrent(std::shared_ptr<StoreService> service);

    // Registers the ids as consumables and starts; the listener is held weakly.
    virtual void Initialize(const std::vector<std::string>& consumableIds,
                            std::weak_ptr<StoreListener> listener) = 0;
    // The registered products, in registration order; empty until initialised.
    virtual std::vector<StoreProduct> Products() const = 0;
    virtual std::optional<StoreProduct> WithID(const std::string& productId) const = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
};

}  // namespace engine
