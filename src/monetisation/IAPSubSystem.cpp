/*
 * Sells shop products through the store purchase manager and has the game server credit them.
 * GameStartLoad indexes the shop table and starts the manager; PurchaseProduct and the recovery
 * request both deliver their results to OnIAPPurchase. A successful result is written to a local
 * journal of transaction and product ids before the server is asked to credit it, and the entry
 * leaves the journal only once the server confirms. TryUpdateResByPayment reads that journal back
 * and repeats the open claims, so a credit interrupted by a crash or a failed request can still be
 * made.
 */
#include "monetisation/IAPSubSystem.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "assets/LocaleConfigManager.h"
#include "assets/tables/TableManager.h"
#include "framework/DebugUtil.h"
#include "framework/GamePauseManager.h"
#include "framework/utils/StringUtils.h"
#include "framework/utils/Utils.h"
#include "game/commands/ServerCMD.h"
#include "monetisation/DiscountSystem.h"
#include "monetisation/iap/IAPManager.h"
#include "net/account/SDK.h"
#include "net/api/APIManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageManager.h"
#include "net/ui/UISeam.h"
#include "platform/json/Json.h"
#include "ui/common/Global.h"

namespace {

// Appended to the failure text's key like a store failure reason, so a missing shop row shows the
// text of key "&key.UI_POPUP_IAPFAILED_Content02".
constexpr int kProductUnavailable = 2;
// The currency id in the award string given to the reward panel.
constexpr int kGemId = 1003;

// Writes the failure of a boundary to the error log.
template <class Action>
void Guarded(Action&& action) {
    // A throw skips the rest of the action but goes no further, so callers carry on as if it had
    // returned.
    try {
        action();
    } catch (const std::exception& e) {
        Global::LogError(std::string("IAPSubSystem: ") + e.what());
    }
}

// Gives nullopt for text that does not parse or is not an object, and an empty map for an empty
// object. Entries whose value is not a string are skipped without losing the others.
std::optional<OrderedMap<std::string>> ReadTransactions(const std::string& text) {
    const std::optional<engine::json::Json> stored = engine::json::TryParse(text);
    if (!stored || !stored->is_object()) return std::nullopt;
    OrderedMap<std::string> transactions;
    for (const auto& [transactionId, productId] : stored->items()) {
        if (productId.is_string()) transactions.Set(transactionId, productId.get<std::string>());
    }
    return transactions;
}

}  // namespace

engine::Routine IAPSubSystem::GameStartLoad(float, float) {
    MirelSDK::DebugUtil::Log("step {0}.GameStartLoad begin", engine::TypeName<IAPSubSystem>());
    // _isLoaded is set as the last step, so a throw on the way leaves it false and another call
    // starts over. The clears below remove whatever a failed attempt had indexed.
    if (!_isLoaded) {
        Guarded([this] {
            _cfgs.Clear();
            _id2Cfgs.Clear();
            std::vector<std::string> productIds;
            for (const TableShop& row : MirelSDK::TableManager::Instance()->GetTable<TableShop>()) {
                // Purchases look rows up by id and results look them up by product id, so both
                // must be unique; a duplicate stops the load before the manager is touched.
                if (!_cfgs.TryAdd(row.id, row))
                    throw std::invalid_argument("shop row id " + std::to_string(row.id) + " is listed twice");
                if (!_id2Cfgs.TryAdd(row.product_id, row))
                    throw std::invalid_argument("shop product " + row.product_id + " is listed twice");
                productIds.push_back(row.product_id);
            }
            const std::shared_ptr<MirelSDK::IAPManager> manager = Mirelkit::SDK::GetInstance().iapManager;
            if (!manager) throw std::logic_error("no store purchase manager");
            _iapManager = manager;
            // Set before Init, so the recorder is in place for any purchase the manager reports
            // once it starts.
            _iapManager->SetCreditRecorder(
                [this](const std::string& transactionId, const std::string& id) { return RecordCredit(transactionId, id); });
            _iapManager->Init(productIds);
            _isLoaded = true;
        });
    }
    MirelSDK::DebugUtil::Log("step {0}.GameStartLoad end", engine::TypeName<IAPSubSystem>());
    co_return;
}

void IAPSubSystem::ShowBox(const std::string& title, const std::string& content, const std::string& button,
                           std::function<void()> clickSure) {
    UISeam::Get().ShowMsgBox({.title = title,
                              .content = content,
                              .sureBtnTxt = button,
                              .clickSure = std::move(clickSure),
                              .showBtnClose = true,
                              .canBackClose = true});
}

void IAPSubSystem::PurchaseProduct(int cfgId, PurchaseCallback cb) {
    Guarded([&] {
        if (!MirelSDK::APIManager::Instance()->HasNetwork()) {
            return ShowBox("&key.UI_NTWORKXNET_TItle", "&key.UI_NTWORKXNET_Content", "&key.UI_BUTTON_OK");
        }
        // Both calls show their own message box when they stop the purchase, so returning without
        // another message is enough. The second is reached only when the store has products.
        if (!ConnetedGooglePlay() || HasUnfulfilledPaymentsAndTryVerify()) return;
        UISeam::Get().ShowUIWaiting({kPurchaseWaitingSeconds});
        if (!_iapManager) return;
        const TableShop* row = _cfgs.Find(cfgId);
        if (!row) {
            // No row to buy: say so at once rather than leave the overlay to its time limit.
            UISeam::Get().HideUIWaiting();
            return ShowBox("&key.UI_POPUP_FAILED_Title",
                           "&key.UI_POPUP_IAPFAILED_Content0" + std::to_string(kProductUnavailable),
                           "&key.UI_BUTTON_OK");
        }
        _PurchaseProduct(cfgId, row->product_id, std::move(cb));
    });
}

void IAPSubSystem::_PurchaseProduct(int, const std::string& productId, PurchaseCallback cb) {
    if (GamePauseManager::Instance != nullptr)
        GamePauseManager::Instance->RegisterPauseReason(GamePauseManager::PauseReasonMask::Pay);
    if (!_iapManager) return;
    MirelSDK::DebugUtil::Log("{0}.PurchaseProduct: {1}", engine::TypeName<IAPSubSystem>(), productId);
    // The caller's callback is moved into the lambda because the store answers after this method
    // has returned.
    _iapManager->PurchaseProduct(productId, [this, cb = std::move(cb)](bool success, const std::string& id,
                                                                      const std::optional<engine::StoreProduct>& product,
                                                                      int failReason, const std::string& transactionId) {
        // The caller's failure never costs the credit.
        Guarded([&] {
            if (cb) cb(success, id, product, failReason);
        });
        OnIAPPurchase(success, id, product, failReason, transactionId);
    });
}

void IAPSubSystem::OnIAPPurchase(bool success, const std::string& id,
                                 const std::optional<engine::StoreProduct>& product, int failReason,
                                 const std::string& transactionId) {
    // Without a product there is nothing to credit; the overlay goes away and no failure box is
    // shown, even when success is false.
    if (!_iapManager || !product) return UISeam::Get().HideUIWaiting();
    if (!success) {
        ShowBox("&key.UI_POPUP_FAILED_Title", "&key.UI_POPUP_IAPFAILED_Content0" + std::to_string(failReason),
                "&key.UI_BUTTON_OK");
        return UISeam::Get().HideUIWaiting();
    }
    Guarded([&] {
        MirelSDK::DebugUtil::Log("OnIAPPurchase success");
        // The journal entry's transaction is the one verified; a store product may carry none or a later one.
        const std::string transaction = transactionId.empty() ? product->transactionID : transactionId;
        // The order matters: the journal is updated and saved before the claim goes out. If the
        // game stops between the save and the server's answer, the entry is still on disk for
        // TryUpdateResByPayment.
        RecordCredit(transaction, id);
        SaveTransactions();
        ClaimCredit(transaction, id, product, failReason);
        // Counted once the claim is sent, without waiting for the answer; a product with no shop
        // row still raises the purchase count.
        CountRevenue(_id2Cfgs.Find(id));
        UISeam::Get().HideUIWaiting();
    });
}

void IAPSubSystem::ClaimCredit(const std::string& transactionId, const std::string& id,
                               const std::optional<engine::StoreProduct>& product, int failReason) {
    const TableShop* found = _id2Cfgs.Find(id);
    // The answer may arrive after the tables were rebuilt, so the callback gets a copy of the row
    // instead of the pointer. An unknown product gives a null pointer here and an empty copy
    // there.
    const std::optional<TableShop> row = found ? std::optional<TableShop>(*found) : std::nullopt;
    const std::weak_ptr<bool> alive = _alive;
    ServerCMD::UpdateResourceOnPayment(found, transactionId, [this, alive, transactionId, id, product, failReason,
                                                              row](bool claimed) {
        // Tested before any member is used, since the captured `this` may be gone by the time the
        // server answers.
        if (alive.expired()) return;
        if (!claimed) {
            Global::LogError("UpdateResourceOnPayment failed, ");
            // The journal entry stays, which leaves the claim open for a later attempt.
            return;
        }
        MirelSDK::DebugUtil::Log("UpdateResourceOnPayment success");
        if (row) {
            // An amount of 100 with a running bonus of 20 shows 120. The bonus is looked up when
            // the answer arrives, not when the purchase was made.
            if (row->show_in_shop) ShowGemsPanel(row->amount + GetDiccountNum(*row));
            IapPurchaseRecall.Raise(true, id, product, failReason);
        }
        // Saved right after the removal, so a confirmed transaction is not claimed again from disk
        // on the next read.
        if (_unfulfilledTransactionId) _unfulfilledTransactionId->Remove(transactionId);
        SaveTransactions();
    });
}

void IAPSubSystem::CountRevenue(const TableShop* row) const {
    const std::shared_ptr<MirelSDK::StorageCommon> common =
        MirelSDK::StorageManager::Instance()->GetStorage<MirelSDK::StorageCommon>();
    if (!common) return;
    double price = 0;
    if (row) {
        const std::string& text = row->price;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
        // The whole text must be a number: "4.99" adds 499 cents, while "4.99 USD" adds nothing.
        // Rounding instead of truncating keeps 19.99 at 1999 cents even if the product falls
        // slightly below it.
        if (error == std::errc() && end == text.data() + text.size())
            common->RevenueUSDCents(common->RevenueUSDCents() + static_cast<uint64_t>(std::llround(price * 100)));
    }
    // Goes up by one even when no price could be added.
    common->RevenueCount(common->RevenueCount() + 1);
}

void IAPSubSystem::ShowGemsPanel(int total) const {
    const auto& popup = Global::Hooks().publicRewardPanelPopup;
    if (!popup) return;
    // For a total of 120 the award text is "cur,1003,120".
    const AwardItem award = StringUtils::StringToAward("cur," + std::to_string(kGemId) + "," + std::to_string(total));
    const std::string message =
        LocaleConfigManager::Instance != nullptr
            ? LocaleConfigManager::Instance->GetLocalizedStringWithFormats("&key.UI_GEM_BUY_SUCCESS_Content", {total})
            : std::string("&key.UI_GEM_BUY_SUCCESS_Content");
    popup(award, nullptr, nullptr, "&key.UI_POPUP_MESSAGE_Title", message, "", false, "");
}

// Changes only the journal in memory and returns the storage key with the full text to store
// there. The purchase manager receives that pair through the recorder set in GameStartLoad;
// OnIAPPurchase ignores it and calls SaveTransactions itself.
std::pair<std::string, std::string> IAPSubSystem::RecordCredit(const std::string& transactionId, const std::string& id) {
    if (!_unfulfilledTransactionId) _unfulfilledTransactionId.emplace();
    _unfulfilledTransactionId->Set(transactionId, id);
    return {unUpdateTransActionPrefKey, TransactionsText()};
}

// A journal that was never created is written as an empty object, which ReadTransactions accepts.
std::string IAPSubSystem::TransactionsText() const {
    engine::json::Json journal = engine::json::Json::object();
    if (_unfulfilledTransactionId) {
        for (const auto& [transactionId, productId] : *_unfulfilledTransactionId) journal[transactionId] = productId;
    }
    return engine::json::WriteCompact(journal);
}

void IAPSubSystem::SaveTransactions() {
    MirelSDK::Utils::SaveToLocal(unUpdateTransActionPrefKey, TransactionsText());
}

void IAPSubSystem::TryUpdateResByPayment() {
    Guarded([this] {
        // Replaces the journal in memory with the stored one, and needs the product index from
        // GameStartLoad to find the rows. Text that cannot be read leaves no journal and ends the
        // attempt.
        _unfulfilledTransactionId = ReadTransactions(MirelSDK::Utils::ReadFromLocal(unUpdateTransActionPrefKey, ""));
        if (!_unfulfilledTransactionId) return;
        for (const auto& claim : *_unfulfilledTransactionId) {
            const auto transactionId = claim.first;
            const TableShop* found = _id2Cfgs.Find(claim.second);
            const std::optional<TableShop> row = found ? std::optional<TableShop>(*found) : std::nullopt;
            const std::weak_ptr<bool> alive = _alive;
            ServerCMD::UpdateResourceOnPayment(found, transactionId, [this, alive, transactionId, row](bool claimed) {
                // A refused claim keeps its entry, so the next call tries it again. Each confirmed
                // one is removed and saved by itself, independent of the others.
                if (!claimed || alive.expired()) return;
                MirelSDK::DebugUtil::Log("UpdateResourceOnPayment success");
                if (row && row->show_in_shop) ShowGemsPanel(row->amount);
                if (_unfulfilledTransactionId) _unfulfilledTransactionId->Remove(transactionId);
                SaveTransactions();
            });
        }
    });
}

// True means the player was offered recovery and the new purchase must stop. The first owned
// product is enough, because the recovery request is not tied to the product found here.
bool IAPSubSystem::HasUnfulfilledPaymentsAndTryVerify() {
    if (_id2Cfgs.empty() || !_iapManager) return false;
    for (const auto& [productId, row] : _id2Cfgs) {
        if (productId.empty() || !_iapManager->IsProductAlreadyOwned(productId)) continue;
        ShowBox("&key.UI_POPUP_MESSAGE_Title", "&key.UI_IAP_POPUP_UNFINORDER_Content", "&key.UI_BUTTON_Continue",
                [this] {
                    // Runs only when the player confirms the box, so the waiting overlay does not
                    // cover the question.
                    UISeam::Get().ShowUIWaiting({kRecoveryWaitingSeconds});
                    RequestUnfulfilledPaymentsAndTryVerify("");
                });
        return true;
    }
    return false;
}

void IAPSubSystem::RequestUnfulfilledPaymentsAndTryVerify(const std::string& checkProductId) {
    if (!_iapManager) return;
    // Recovered purchases take the same path as new ones, including journal, claim and revenue
    // count, but there is no caller callback to run first.
    _iapManager->RequestUnfulfilledPaymentsAndTryVerify(
        [this](bool success, const std::string& id, const std::optional<engine::StoreProduct>& product, int failReason,
               const std::string& transactionId) { OnIAPPurchase(success, id, product, failReason, transactionId); },
        checkProductId);
}

// Goes from the shop id to the row, and from the row's product id to the cached store product; a
// miss at either step gives nullopt, as does an exception, which is logged.
std::optional<engine::StoreProduct> IAPSubSystem::GetProduct(int cfgId) {
    try {
        const TableShop* row = _cfgs.Find(cfgId);
        if (!row) return std::nullopt;
        const auto& products = _CachedProduct();
        const auto found = products.find(row->product_id);
        if (found == products.end()) return std::nullopt;
        return found->second;
    } catch (const std::exception& e) {
        Global::LogError(std::string("IAPSubSystem: ") + e.what());
        return std::nullopt;
    }
}

std::optional<std::string> IAPSubSystem::GetProductId(int cfgId) const {
    const TableShop* row = _cfgs.Find(cfgId);
    return row ? std::optional<std::string>(row->product_id) : std::nullopt;
}

std::optional<std::vector<engine::StoreProduct>> IAPSubSystem::GetAllProductInfo() const {
    return _iapManager ? _iapManager->GetAllProductInfo() : std::nullopt;
}

const std::map<std::string, engine::StoreProduct>& IAPSubSystem::_CachedProduct() {
    // An empty cache asks the manager again on each call, so products that arrive late are still
    // picked up. Once filled it is not refreshed, unlike GetAllProductInfo, and the first product
    // of an id wins.
    if (_cachedProduct.empty() && _iapManager) {
        if (const auto products = _iapManager->GetAllProductInfo()) {
            for (const engine::StoreProduct& product : *products) _cachedProduct.emplace(product.id, product);
        }
    }
    return _cachedProduct;
}

int IAPSubSystem::GetDiccountNum(const TableShop& cfg) const {
    const DiscountSystem* discount = DiscountSystem::Instance;
    // No discount system and no running sale both count as a bonus of 0, so callers can add the
    // result without a check.
    if (discount == nullptr || !discount->IsInActivityTime()) return 0;
    const std::optional<TableLimitedTimeDiscount> row = discount->GetTableLimitedTimeDiscountByShopId(cfg.id);
    return row ? row->Bonus_Gem : 0;
}

bool IAPSubSystem::ConnetedGooglePlay() const {
    // Takes the manager from the SDK instead of _iapManager, so the check does not depend on
    // GameStartLoad having finished. A non-empty product list is what counts as connected.
    const std::shared_ptr<MirelSDK::IAPManager> manager = Mirelkit::SDK::GetInstance().iapManager;
    const auto products = manager ? manager->GetAllProductInfo() : std::nullopt;
    if (products && !products->empty()) return true;
    ShowBox("&key.UI_POPUP_IAPFAILED_Title", "&key.UI_POPUP_IAPFAILED_GPContent", "&key.UI_BUTTON_OK");
    return false;
}
