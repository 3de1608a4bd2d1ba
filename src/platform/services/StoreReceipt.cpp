/*
 * Writes and checks signed purchase receipts as JSON text. Sign and Verify both get the signature
 * from the same private method, so a change to the signed text invalidates receipts already
 * written.
 */
#include "platform/services/StoreReceipt.h"

#include <openssl/crypto.h>

#include "platform/crypto/Hex.h"
#include "platform/crypto/Hmac.h"
#include "platform/json/Json.h"

namespace engine {

namespace {

std::optional<std::string> TextMember(const json::Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

std::string StoreReceipt::Signature(std::string_view key) const {
    // The line breaks keep neighbouring fields apart: ids "ab" and "c" sign differently from "a"
    // and "bc". The test flag is signed too, so flipping it breaks the signature.
    const std::string signed_ =
        productId + '\n' + orderId + '\n' + purchaseToken + '\n' + (isTest ? "test" : "live");
    return crypto::Hex::Encode(crypto::Hmac::Sha256(crypto::AsBytes(key), crypto::AsBytes(signed_)));
}

std::string StoreReceipt::Sign(std::string_view key) const {
    json::Json receipt = json::Json::object();
    receipt["productId"] = productId;
    receipt["orderId"] = orderId;
    receipt["purchaseToken"] = purchaseToken;
    receipt["isTest"] = isTest;
    receipt["signature"] = Signature(key);
    return json::WriteCompact(receipt);
}

std::optional<StoreReceipt> StoreReceipt::Verify(std::string_view receipt, std::string_view key) {
    auto document = json::TryParse(receipt);
    // An empty key is refused, since anyone could compute a signature under it.
    if (!document || !document->is_object() || key.empty()) return std::nullopt;
    // Unwraps one level only: with a text Payload, the outer members are ignored and the fields
    // come from the inner JSON.
    if (const auto payload = TextMember(*document, "Payload")) {
        document = json::TryParse(*payload);
        if (!document || !document->is_object()) return std::nullopt;
    }
    const auto productId = TextMember(*document, "productId");
    const auto orderId = TextMember(*document, "orderId");
    const auto token = TextMember(*document, "purchaseToken");
    const auto signature = TextMember(*document, "signature");
    const auto isTest = document->find("isTest");
    if (!productId || !orderId || !token || !signature || isTest == document->end() || !isTest->is_boolean())
        return std::nullopt;
    StoreReceipt read{*productId, *orderId, *token, isTest->get<bool>()};
    const std::string expected = read.Signature(key);
    // Sizes are compared first because CRYPTO_memcmp reads the same length from both buffers; its
    // time doesn't reveal where they differ.
    if (expected.size() != signature->size() ||
        CRYPTO_memcmp(expected.data(), signature->data(), expected.size()) != 0)
        return std::nullopt;
    return read;
}

}  // namespace engine
