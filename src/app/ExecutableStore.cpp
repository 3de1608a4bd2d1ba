/*
 * Builds the local store and connects it to the shop table. The receipt key is copied from the
 * configuration when the store is made, while offers are looked up in the table each time the
 * store asks for a product.
 */
#include "app/ExecutableStore.h"

#include <optional>
#include <string>

#include "assets/settings/ConfigurationController.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableShop.h"

std::shared_ptr<engine::LocalStoreService> ExecutableStore::Make() {
    auto store = std::make_shared<engine::LocalStoreService>();
    store->SetReceiptKey(ConfigurationController::Instance().StoreReceiptKey);
    store->SetOfferSource([](const std::string& productId) -> std::optional<engine::LocalStoreService::Offer> {
        // Scans the rows in table order, so the first row wins if a product id occurs twice. A
        // price of "4.99" is shown as "US$4.99".
        for (const TableShop& row : MirelSDK::TableManager::Instance()->GetTable<TableShop>()) {
            if (row.product_id != productId) continue;
            engine::LocalStoreService::Offer offer;
            offer.localizedPrice = row.price;
            offer.localizedPriceString = "US$" + row.price;
            offer.localizedTitle = row.name;
            offer.localizedDescription = row.description;
            return offer;
        }
        // No row has this id: the store gets no offer rather than one with empty texts.
        return std::nullopt;
    });
    return store;
}
