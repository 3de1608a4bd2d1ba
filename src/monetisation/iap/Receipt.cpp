/*
 * Builds a JSON object from the three texts and writes it compactly; Payload goes in as a string,
 * not as nested JSON.
 */
#include "monetisation/iap/Receipt.h"

#include "platform/json/Json.h"

namespace MirelSDK {

std::string Receipt::ToJson() const {
    engine::json::Json receipt = engine::json::Json::object();
    receipt["Store"] = Store;
    receipt["TransactionID"] = TransactionID;
    receipt["Payload"] = Payload;
    return engine::json::WriteCompact(receipt);
}

}  // namespace MirelSDK
