#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "monetisation/iap/PaymentStatus.h"
#include "platform/json/Json.h"

namespace MirelSDK {

// One open payment of the journal: the server's payment id, the store product, the store transaction and
// the receipt that verification sends.
struct UnfulfilledPayment {
    std::string PaymentId;
    std::string ProductId;
    std::string TransactionId;
    PaymentStatus Status = PaymentStatus::PREPARED;
    std::string Receipt;
    // The player the payment was prepared for; none for an entry of an older journal or one rebuilt from
    // the store, which belongs to whoever continues it.
    std::optional<uint64_t> PlayerId;

    // {"PaymentId","ProductId","TransactionId","Status" (the number),"Receipt"[,"PlayerId"]}, in that order.
    engine::json::Json ToJson() const;
    // None for a value that is not such an object (every member present, of its type, a known status).
    static std::optional<UnfulfilledPayment> FromJson(const engine::json::Json& value);
};

}  // namespace MirelSDK
