/*
 * Brings the purchase manager from creation to a running store and keeps its payment journal in
 * local storage. Init reads the journal first, so that resending fulfilments and merging the
 * device's owned purchases work on the stored entries, and only then starts the store. The store's
 * answer comes back through OnStoreInitialized, which sets m_Controller and so ends the retries,
 * or OnStoreInitializeFailed, which lets TryInit start again. Methods that change entries here
 * write the whole journal straight afterwards, because a later Init reads it back over the entries
 * in memory.
 */
#include <exception>
#include <stdexcept>
#include <utility>

#include "framework/DebugUtil.h"
#include "framework/device/MirelNativeBridge.h"
#include "framework/timing/TimerManager.h"
#include "framework/utils/Utils.h"
#include "monetisation/IAPUtils.h"
#include "monetisation/iap/IAPManager.h"
#include "monetisation/iap/IapDetailEvent.h"
#include "monetisation/iap/PriceText.h"
#include "monetisation/iap/Receipt.h"
#include "net/api/APIEnvironment.h"

namespace MirelSDK {

namespace {

// A member that is missing or not a string gives none, so a numeric orderId is treated like an
// absent one.
std::optional<std::string> TextMember(const engine::json::Json& object, const char* name) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The device's owned purchases; none when the bridge fails.
std::string OwnedPurchasesText() {
    // A bridge failure becomes an empty array, which parses normally, so start-up goes on and only
    // this one error is logged.
    try {
        return MirelNativeBridge::getPurchases();
    } catch (const std::exception& e) {
        IapDetailEvent::LogError(std::string("IAPManager: the owned purchases cannot be read: ") + e.what());
        return "[]";
    }
}

}  // namespace

std::shared_ptr<IAPManager> IAPManager::Create() {
    // The shared_ptr must own the manager before InitStorePurchase runs, since weak_from_this is
    // empty without an owner.
    std::shared_ptr<IAPManager> manager(new IAPManager());
    const engine::Ref<TimerManager> ticks = TimerManager::Instance();
    // The tick holds only a weak reference, so it does not keep the manager alive and does nothing
    // once the manager is gone.
    ticks->AddDelegate([weak = std::weak_ptr<IAPManager>(manager)](float dt) {
        if (const auto self = weak.lock()) self->Update(dt);
    });
    ticks->StartRoutine(TryInit(manager));
    return manager;
}

engine::Routine IAPManager::TryInit(std::weak_ptr<IAPManager> manager) {
    for (;;) {
        co_await engine::Seconds{kInitRetrySeconds};
        // The strong reference lives within one pass of the loop and is released before the next
        // wait, so the routine never keeps the manager alive while suspended.
        const auto self = manager.lock();
        if (!self || self->IsInitialized()) co_return;
        if (APIEnvironment::Reachability() != 0 && !self->isInitializing) {
            DebugUtil::Log("IAPManager: TryInit retry");
            self->Init(self->productIds);
        }
    }
}

void IAPManager::Init(const std::vector<std::string>& ids) {
    if (IsInitialized()) return;
    // On a retry from TryInit, ids is productIds itself, and the self-assignment leaves the list
    // as it was.
    productIds = ids;
    isInitializing = true;
    LoadUnfulfilledPayments();
    ResendFulfilments();
    InitStorePurchase(productIds);
}

std::optional<std::vector<engine::StoreProduct>> IAPManager::GetAllProductInfo() const {
    if (!IsInitialized()) return std::nullopt;
    std::vector<engine::StoreProduct> products = m_Controller->Products();
    for (const engine::StoreProduct& product : products) {
        if (product.hasReceipt()) DebugUtil::Log("IAPManager: product with receipt " + product.id);
    }
    return products;
}

void IAPManager::InitStorePurchase(const std::vector<std::string>& ids) {
    if (IsInitialized()) return;
    // Owned purchases are recorded before the empty-list check, so they reach the journal even
    // when no store start follows.
    RecordOwnedPurchases(OwnedPurchasesText());
    if (ids.empty()) return;
    // Set before Initialize, so that an answer given during that call already finds the store it
    // belongs to.
    _starting = engine::StoreService::CurrentShared();
    _starting->Initialize(ids, weak_from_this());
}

void IAPManager::RecordOwnedPurchases(const std::string& ownedText) {
    const std::optional<engine::json::Json> owned = engine::json::TryParse(ownedText);
    if (!owned || !owned->is_array()) {
        IapDetailEvent::LogError("IAPManager: the owned purchases are not a JSON array");
        return;
    }
    for (const engine::json::Json& element : *owned) {
        // Each element wraps the purchase as JSON text inside a string, hence the second parse. An
        // element whose json text holds orderId A1 and productId gems leads to the entry gems with
        // transaction id A1.
        const std::optional<std::string> data = TextMember(element, "json");
        const std::optional<engine::json::Json> purchase =
            data ? engine::json::TryParse(*data) : std::nullopt;
        const std::optional<std::string> orderId = purchase ? TextMember(*purchase, "orderId") : std::nullopt;
        const std::optional<std::string> productId =
            purchase ? TextMember(*purchase, "productId") : std::nullopt;
        if (!orderId || !productId) {
            IapDetailEvent::LogError("IAPManager: an owned purchase does not read; skipped");
            continue;
        }
        UnfulfilledPayment* entry = unfulfilledPayments.Find(*productId);
        if (entry && IsAnotherPlayers(*entry)) continue;
        if (!entry) {
            unfulfilledPayments.TryAdd(*productId, {"", *productId, "", PaymentStatus::PREPARED, "", std::nullopt});
            entry = unfulfilledPayments.Find(*productId);
        }
        entry->TransactionId = *orderId;
        // The receipt takes the purchase text as the bridge gave it, not a rewritten form of the
        // parsed object.
        entry->Receipt = Receipt{"GooglePlay", *orderId, *data}.ToJson();
        SaveUnfulfilledPayments();
    }
}

bool IAPManager::RecordUnaskedDelivery(const engine::StoreProduct& product) {
    UnfulfilledPayment* entry = unfulfilledPayments.Find(product.id);
    // Another player's entry is kept untouched, and so is the store's purchase.
    if (entry && IsAnotherPlayers(*entry)) return true;
    // Suppose the entry holds T1. Delivery of T1 again returns false; T2 replaces it while the
    // entry is PREPARED or BEFORE_VERIFIED; in a later status T1 stays and the result is still
    // true. An empty transaction id never counts as a repeat.
    if (entry && !product.transactionID.empty() && entry->TransactionId == product.transactionID) return false;
    if (!entry) {
        unfulfilledPayments.TryAdd(product.id, {"", product.id, "", PaymentStatus::PREPARED, "", std::nullopt});
        entry = unfulfilledPayments.Find(product.id);
    } else if (entry->Status != PaymentStatus::PREPARED && entry->Status != PaymentStatus::BEFORE_VERIFIED) {
        // A verified entry keeps the transaction it verified; the store delivers this one again later.
        return true;
    }
    entry->TransactionId = product.transactionID;
    entry->Receipt = product.receipt;
    SaveUnfulfilledPayments();
    return true;
}

void IAPManager::ResendFulfilments() {
    for (const std::string& productId : unfulfilledPayments.Keys()) {
        const UnfulfilledPayment* entry = unfulfilledPayments.Find(productId);
        // Init can run several times before the store starts, so a product whose request is still
        // on its way is left out to avoid sending it twice.
        if (entry->Status == PaymentStatus::FULFILLED && !IsAnotherPlayers(*entry) && !_fulfilling.contains(productId))
            FulfillPayment(productId, [](bool) {});
    }
}

void IAPManager::OnStoreInitialized() {
    isInitializing = false;
    DebugUtil::Log("IAPManager: On Initialized Successfully !");
    // Moving the store here makes IsInitialized true and empties _starting. With no start pending,
    // the current store service is used instead.
    m_Controller = std::exchange(_starting, nullptr);
    if (!m_Controller) m_Controller = engine::StoreService::CurrentShared();
    const std::vector<engine::StoreProduct> products = m_Controller->Products();
    for (std::size_t index = 0; index < products.size(); ++index) {
        const std::optional<engine::StoreProductMetadata>& metadata = products[index].metadata;
        if (!metadata) continue;
        DebugUtil::Log("IAPManager: product {0} {1} {2} {3} {4}", index, metadata->localizedTitle,
                       metadata->localizedPriceString, metadata->localizedDescription, metadata->isoCurrencyCode);
        if (IAPUtils::Has_Inited) {
            DebugUtil::Log("IAPManager: IAPUtils.DeviceCurrencySymbol = " + IAPUtils::DeviceCurrencySymbol);
            continue;
        }
        // A failure is logged and Has_Inited stays false, so the next product with metadata gets
        // its turn to supply the currency.
        try {
            SetDeviceCurrency(*metadata);
        } catch (const std::exception& e) {
            IapDetailEvent::LogError(std::string("IAPManager: Error ") + e.what());
        }
    }
}

void IAPManager::SetDeviceCurrency(const engine::StoreProductMetadata& metadata) {
    IAPUtils::DeviceCurrencyCode = metadata.isoCurrencyCode;
    IAPUtils::DeviceCurrencySymbol = PriceText::Symbol(metadata.localizedPriceString, metadata.localizedPrice);
    // Set last, so that an exception while the symbol is worked out does not mark the currency as
    // known.
    IAPUtils::Has_Inited = true;
}

// Clearing both start fields allows a new attempt. The reason indexes the texts: 0 logs the
// billing text, 2 the publisher console text, and -1 or 3 logs nothing.
void IAPManager::OnStoreInitializeFailed(int reason) {
    isInitializing = false;
    _starting = nullptr;
    static constexpr const char* kTexts[] = {
        "IAPManager: Billing disabled! Ask the user if billing is disabled in device settings.",
        "IAPManager: No products available for purchase! Developer configuration error; check product "
        "metadata!",
        "IAPManager: Is your App correctly uploaded on the relevant publisher console?"};
    if (reason >= 0 && reason < static_cast<int>(std::size(kTexts))) IapDetailEvent::LogError(kTexts[reason]);
}

// Stored entries replace those in memory under the same product, and others stay. Unreadable text
// leaves the map unchanged, and one bad entry is skipped without losing the rest.
void IAPManager::LoadUnfulfilledPayments() {
    std::string text;
    try {
        text = Utils::ReadFromLocal(UNFULFILLED_PAYMENTS_KEY, "");
    } catch (const std::exception& e) {
        IapDetailEvent::LogError(std::string("IAPManager: the stored payments do not read: ") + e.what());
        return;
    }
    if (text.empty()) return;
    const std::optional<engine::json::Json> stored = engine::json::TryParse(text);
    if (!stored || !stored->is_object()) {
        IapDetailEvent::LogError("IAPManager: the stored payments are not a JSON object");
        return;
    }
    for (const auto& [productId, value] : stored->items()) {
        std::optional<UnfulfilledPayment> entry = UnfulfilledPayment::FromJson(value);
        // The key and the entry's own ProductId must agree, since lookups go by key.
        if (!entry || entry->ProductId != productId) {
            IapDetailEvent::LogError("IAPManager: a stored payment does not read; skipped");
            continue;
        }
        unfulfilledPayments.Set(productId, std::move(*entry));
    }
}

namespace {

std::string JournalText(const OrderedMap<UnfulfilledPayment>& payments) {
    engine::json::Json journal = engine::json::Json::object();
    for (const auto& [productId, entry] : payments) journal[productId] = entry.ToJson();
    return engine::json::WriteCompact(journal);
}

}  // namespace

void IAPManager::SaveUnfulfilledPayments() {
    Utils::SaveToLocal(UNFULFILLED_PAYMENTS_KEY, JournalText(unfulfilledPayments));
}

// The mark is not set here: the entry must already be FULFILLED, because JournalText writes the
// map as it stands. Without a recorder only the journal is saved.
void IAPManager::SaveFulfilledWithCredit(const std::string& transactionId, const std::string& productId) {
    if (!creditRecorder) return SaveUnfulfilledPayments();
    const auto [creditKey, creditText] = creditRecorder(transactionId, productId);
    const std::string journal = JournalText(unfulfilledPayments);
    // These are views into journal, creditKey and creditText, which must outlive the save call.
    const std::pair<std::string_view, std::string_view> entries[] = {{UNFULFILLED_PAYMENTS_KEY, journal},
                                                                     {creditKey, creditText}};
    Utils::SaveAllToLocal(entries);
}

}  // namespace MirelSDK
