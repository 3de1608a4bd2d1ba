#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The store's receipt of one purchase, as the local store writes it and the local server checks it: a
// JSON text with the product id, the order id, the purchase token, whether it is a test purchase and an
// HMAC-SHA256 signature over them under the store's receipt key (a setting; never logged).
struct StoreReceipt {
    std::string productId;
    std::string orderId;
    std::string purchaseToken;
    bool isTest = true;

    // The signed receipt text.
    std::string Sign(std::string_view key) const;
    // The receipt of a text whose signature holds under `key`; none for any other text. The text is the
    // signed receipt itself, or the game's receipt of an owned purchase, {"Store","TransactionID",
    // "Payload"}, whose Payload is the signed receipt.
    static std::optional<StoreReceipt> Verify(std::string_view receipt, std::string_view key);

private:
    std::string Signature(std::string_view key) const;
};

}  // namespace engine
