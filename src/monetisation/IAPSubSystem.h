#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assets/tables/rows/TableShop.h"
#include "assets/version/OrderedMap.h"
#include "framework/GlobalSystem.h"
#include "framework/ILoadRes.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeName.h"
#include "platform/services/StoreService.h"

namespace MirelSDK {
class IAPManager;
}

// The game's one purchase entry: turns shop rows into store products, runs every purchase through the
// store purchase manager with its boxes and waiting overlay, and has the game server credit each verified
// purchase. A credit journal (transaction id -> product id, stored enciphered) keeps every verified
// purchase until its credit is confirmed, so the claim is sent again after a failure or a restart.
// Main thread only.
class IAPSubSystem : public GlobalSystem<IAPSubSystem>, public ILoadRes {
public:
    // (success, product id, store product or none, failure reason 0 to 7).
    using PurchaseCallback = std::function<void(bool success, const std::string& id,
                                                const std::optional<engine::StoreProduct>& product, int failReason)>;

    static constexpr const char* unUpdateTransActionPrefKey = "domoraUnUpdateTransactionId";
    static constexpr float kPurchaseWaitingSeconds = 60;
    static constexpr float kRecoveryWaitingSeconds = 30;

    // A purchase of this run credited by the game server; never raised for a replay of the journal.
    engine::Event<bool, std::string, std::optional<engine::StoreProduct>, int> IapPurchaseRecall;

    // Once per run: every shop row by id and by product id, all product ids to the purchase manager.
    engine::Routine GameStartLoad(float start, float end) override;

    // Buys the pack of the shop row; `cb` (may be null) gets only the outcomes of the purchase manager.
    void PurchaseProduct(int cfgId, PurchaseCallback cb);
    // Shows the unfinished-order offer for the first shop product with a paid, unverified purchase.
    bool HasUnfulfilledPaymentsAndTryVerify();
    // Claims the credit of every purchase left in the stored credit journal.
    void TryUpdateResByPayment();

    std::optional<engine::StoreProduct> GetProduct(int cfgId);
    std::optional<std::string> GetProductId(int cfgId) const;
    std::optional<std::vector<engine::StoreProduct>> GetAllProductInfo() const;
    // The store products by id, filled once when a manager with products exists.
    const std::map<std::string, engine::StoreProduct>& _CachedProduct();
    // The limited-time discount's bonus gems of the row; 0 outside the sale.
    int GetDiccountNum(const TableShop& cfg) const;
    // The store lists products; else the store box and false.
    bool ConnetedGooglePlay() const;

    void _PurchaseProduct(int cfgId, const std::string& productId, PurchaseCallback cb);
    // `transactionId` is the purchase manager's journal entry's, used when the product carries none.
    void OnIAPPurchase(bool success, const std::string& id, const std::optional<engine::StoreProduct>& product,
                       int failReason, const std::string& transactionId);
    void RequestUnfulfilledPaymentsAndTryVerify(const std::string& checkProductId);

    // The credit journal in memory; none after a replay found nothing stored.
    const std::optional<OrderedMap<std::string>>& UnfulfilledTransactions() const {
        return _unfulfilledTransactionId;
    }

private:
    void SaveTransactions();
    std::string TransactionsText() const;
    // Adds the credit to the journal in memory; the stored-settings key and text to write.
    std::pair<std::string, std::string> RecordCredit(const std::string& transactionId, const std::string& id);
    void ClaimCredit(const std::string& transactionId, const std::string& id,
                     const std::optional<engine::StoreProduct>& product, int failReason);
    void ShowGemsPanel(int total) const;
    void CountRevenue(const TableShop* row) const;
    // A box with a close button that the back key may close, and no close action.
    static void ShowBox(const std::string& title, const std::string& content, const std::string& button,
                        std::function<void()> clickSure = nullptr);

    std::shared_ptr<MirelSDK::IAPManager> _iapManager;
    OrderedMap<TableShop, int> _cfgs;
    OrderedMap<TableShop> _id2Cfgs;
    std::map<std::string, engine::StoreProduct> _cachedProduct;
    std::optional<OrderedMap<std::string>> _unfulfilledTransactionId = OrderedMap<std::string>();
    bool _isLoaded = false;
    // Expires with this object: a server reply that comes after it has gone changes nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

ENGINE_TYPE_NAME(IAPSubSystem, "IAPSubSystem")
