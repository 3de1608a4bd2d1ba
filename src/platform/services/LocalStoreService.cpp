/*
 * Plays an in-app store that answers its listener in a later frame and keeps unconfirmed purchases
 * in a file that outlives the run. FinishInitialize delivers again what the file still holds,
 * while InitiatePurchase, once its checks pass, and DeliverUnasked make a new signed purchase.
 * Both ways lead to Deliver, which saves the purchase before telling the listener;
 * ConfirmPendingPurchase takes it out again, at once or later. The file is the record of what is
 * pending and is read afresh each time, while current_ holds the latest delivery of each product
 * in memory.
 */
#include "platform/services/LocalStoreService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/crypto/Hex.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/json/Json.h"
#include "platform/services/StoreReceipt.h"

namespace engine {

namespace {

// Each byte becomes two hex digits, so an order id is "GPA." followed by 16 digits.
constexpr size_t kIdBytes = 8;

// If the generator gives nothing, a block of the same size takes its place and the text keeps its
// length.
std::string RandomHex() {
    return crypto::Hex::Encode(crypto::SecureRandom::Generate(kIdBytes).value_or(crypto::Bytes(kIdBytes)));
}

// Writes `text` as the whole of `file`, readable by its owner alone (the receipts are in clear).
void WriteOwnerOnly(const std::filesystem::path& file, const std::string& text) {
    // O_NOFOLLOW makes the open fail when the file itself is a symbolic link.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Log::Error("LocalStoreService: cannot write " + file.string() + ": " + std::strerror(errno));
        return;
    }
    // The mode given to open applies only to a file it creates, so fchmod also narrows one that
    // already existed, and does so before the text goes in. A write of fewer bytes than asked
    // counts as failed.
    const bool written = fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                         write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (!written) Log::Error("LocalStoreService: cannot write " + file.string() + ": " + std::strerror(errno));
    close(fd);
}

// A missing name and a value that is not a string both read as empty, without an exception.
std::string Text(const json::Json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

void LocalStoreService::SetOffer(const std::string& productId, Offer offer) {
    offers_[productId] = std::move(offer);
}

// Runs `action` at the second poll: the first finds framesLeft at 1, lowers it to 0 and returns
// false; the second finds 0, acts and returns true to end the poller. The count sits behind a
// pointer because the lambda's own captures are const. The weak pointer keeps a waiting action
// from prolonging the store's life, and the action is dropped if the store is gone. The store must
// be owned by a shared_ptr, or weak_from_this gives an empty pointer and no action runs.
void LocalStoreService::NextFrame(std::function<void(LocalStoreService&)> action) {
    auto framesLeft = std::make_shared<int>(1);
    Engine::Current().AddPollerUntil([self = weak_from_this(), framesLeft, action = std::move(action)] {
        if ((*framesLeft)-- > 0) return false;
        if (const auto store = self.lock()) action(*store);
        return true;
    });
}

void LocalStoreService::Initialize(const std::vector<std::string>& consumableIds,
                                   std::weak_ptr<StoreListener> listener) {
    std::string ids;
    for (const std::string& id : consumableIds) ids += (ids.empty() ? "" : ",") + id;
    calls_.push_back({"Initialize", ids});
    registered_ = consumableIds;
    listener_ = std::move(listener);
    for (const std::string& id : registered_) {
        // An offer already set wins over the source. An id that neither knows stays registered,
        // without offer data.
        if (offerSource_ && !offers_.contains(id)) {
            if (std::optional<Offer> offer = offerSource_(id)) offers_[id] = std::move(*offer);
        }
    }
    NextFrame([](LocalStoreService& store) { store.FinishInitialize(); });
}

void LocalStoreService::FinishInitialize() {
    const auto listener = listener_.lock();
    if (!listener) return;
    if (initializeFailure_) {
        // Reading the failure clears it, so it ends one initialization and the next can succeed.
        const int reason = *std::exchange(initializeFailure_, std::nullopt);
        listener->OnStoreInitializeFailed(reason);
        return;
    }
    // Set before the listener is called, so that Products() and WithID() already answer it there.
    initialized_ = true;
    listener->OnStoreInitialized();
    // The loop runs over a list read once, so Deliver may rewrite the file meanwhile.
    for (const PendingPurchase& purchase : Pending()) Deliver(purchase);
}

// Joins the offer with the latest delivery. Without an offer the other fields keep their defaults;
// the order id and receipt stay even after the purchase is confirmed, since confirming does not
// touch current_.
StoreProduct LocalStoreService::ProductOf(const std::string& productId) const {
    StoreProduct product;
    product.id = productId;
    const auto offer = offers_.find(productId);
    if (offer != offers_.end()) {
        product.availableToPurchase = offer->second.availableToPurchase;
        if (offer->second.hasMetadata) {
            product.metadata =
                StoreProductMetadata{offer->second.localizedTitle, offer->second.localizedDescription,
                                     offer->second.localizedPriceString, offer->second.localizedPrice,
                                     offer->second.isoCurrencyCode};
        }
    }
    const auto current = current_.find(productId);
    if (current != current_.end()) {
        product.transactionID = current->second.orderId;
        product.receipt = current->second.receipt;
    }
    return product;
}

std::vector<StoreProduct> LocalStoreService::Products() const {
    std::vector<StoreProduct> products;
    if (!initialized_) return products;
    // Registered ids without an offer are listed too.
    for (const std::string& id : registered_) products.push_back(ProductOf(id));
    return products;
}

std::optional<StoreProduct> LocalStoreService::WithID(const std::string& productId) const {
    if (!initialized_ || std::ranges::find(registered_, productId) == registered_.end()) return std::nullopt;
    return ProductOf(productId);
}

void LocalStoreService::InitiatePurchase(const std::string& productId) {
    calls_.push_back({"InitiatePurchase", productId});
    NextFrame([productId](LocalStoreService& store) {
        const auto listener = store.listener_.lock();
        if (!listener) return;
        const std::optional<StoreProduct> product = store.WithID(productId);
        const auto failure = store.purchaseFailures_.find(productId);
        // The scripted failure comes first and is used up by one purchase. Otherwise a product
        // that is unknown or not available gives 2, as does a store not yet initialized, where
        // WithID finds nothing. Only then does an unconfirmed purchase of the same product give 1.
        std::optional<int> reason;
        if (failure != store.purchaseFailures_.end()) {
            reason = failure->second;
            store.purchaseFailures_.erase(failure);
        } else if (!product || !product->availableToPurchase) {
            reason = 2;
        } else if (std::ranges::any_of(store.Pending(),
                                       [&](const auto& p) { return p.productId == productId; })) {
            reason = 1;
        }
        // The listener is handed a product even when WithID has none; ProductOf then builds it
        // from the id.
        if (reason)
            return listener->OnStorePurchaseFailed(product ? *product : store.ProductOf(productId), *reason);
        store.DeliverNewPurchase(productId);
    });
}

// Skips the checks of InitiatePurchase: the product need not be registered or available, and may
// already have a pending purchase.
void LocalStoreService::DeliverUnasked(const std::string& productId) {
    calls_.push_back({"DeliverUnasked", productId});
    NextFrame([productId](LocalStoreService& store) { store.DeliverNewPurchase(productId); });
}

// The same order id goes into the entry and into the signed receipt, so the two agree.
void LocalStoreService::DeliverNewPurchase(const std::string& productId) {
    const std::string orderId = "GPA." + RandomHex();
    Deliver({productId, orderId, StoreReceipt{productId, orderId, RandomHex(), true}.Sign(receiptKey_)});
}

void LocalStoreService::Deliver(const PendingPurchase& purchase) {
    const auto listener = listener_.lock();
    // With no listener left the purchase is neither saved nor announced; one already in the file
    // waits there for the next initialization.
    if (!listener) return;
    // Must come before the listener is called, as ProductOf takes the order id and receipt from
    // current_.
    current_[purchase.productId] = purchase;
    std::vector<PendingPurchase> pending = Pending();
    // A purchase delivered again replaces its old entry, found by order id, and is not kept twice.
    std::erase_if(pending, [&](const PendingPurchase& p) { return p.orderId == purchase.orderId; });
    pending.push_back(purchase);
    // Saved first, so that if the program ends while the listener handles the purchase, the next
    // initialization can deliver it again.
    SavePending(pending);
    if (listener->OnStorePurchase(ProductOf(purchase.productId)) == PurchaseProcessingResult::Complete)
        ConfirmPendingPurchase(purchase.productId);
}

void LocalStoreService::ConfirmPendingPurchase(const std::string& productId) {
    // The scripted failure throws before the call is recorded or the file changed, so the purchase
    // stays pending. It also resets itself, and a second try goes through.
    if (std::exchange(failNextConfirmation_, false))
        throw std::runtime_error("LocalStoreService: the confirmation of " + productId + " was cut short");
    calls_.push_back({"ConfirmPendingPurchase", productId});
    std::vector<PendingPurchase> pending = Pending();
    // Matching is by product and not by order: after two DeliverUnasked of one product, a single
    // confirmation removes both orders.
    std::erase_if(pending, [&](const PendingPurchase& p) { return p.productId == productId; });
    SavePending(pending);
}

std::filesystem::path LocalStoreService::PendingFile() {
    return std::filesystem::path(Application::PersistentDataPath()) / kPendingFileName;
}

std::vector<LocalStoreService::PendingPurchase> LocalStoreService::Pending() {
    std::ifstream in(PendingFile(), std::ios::binary);
    // A file that cannot be opened, as before the first save, means no purchases and gives no
    // warning, unlike one that does not parse as an array.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    const auto document = json::TryParse(text.str());
    if (!document || !document->is_array()) {
        Log::Warning("LocalStoreService: the pending purchases file is not readable, none kept");
        return {};
    }
    std::vector<PendingPurchase> pending;
    for (const json::Json& element : *document) {
        // Elements that are not objects are skipped; the rest of the list is kept.
        if (element.is_object())
            pending.push_back(
                {Text(element, "productId"), Text(element, "orderId"), Text(element, "receipt")});
    }
    return pending;
}

void LocalStoreService::SavePending(const std::vector<PendingPurchase>& pending) {
    json::Json document = json::Json::array();
    for (const PendingPurchase& purchase : pending) {
        json::Json element = json::Json::object();
        element["productId"] = purchase.productId;
        element["orderId"] = purchase.orderId;
        element["receipt"] = purchase.receipt;
        document.push_back(std::move(element));
    }
    // The folder may not exist yet at the first save, and opening the file does not create it.
    std::filesystem::create_directories(PendingFile().parent_path());
    WriteOwnerOnly(PendingFile(), json::WriteCompact(document));
}

}  // namespace engine

namespace engine {

// Works from the file alone and needs no store object, which lets LocalNativeBridge answer
// "getPurchased" with it. Confirmed purchases have left the file and do not appear; with none
// pending the text is an empty array.
std::string LocalStoreService::OwnedPurchasesText() {
    json::Json owned = json::Json::array();
    for (const PendingPurchase& purchase : Pending()) {
        // The signed receipt carries "orderId" and "productId" as the store's purchase data does.
        json::Json element = json::Json::object();
        // The receipt goes in as a string value, not as a nested object.
        element["json"] = purchase.receipt;
        owned.push_back(std::move(element));
    }
    return json::WriteCompact(owned);
}

}  // namespace engine
