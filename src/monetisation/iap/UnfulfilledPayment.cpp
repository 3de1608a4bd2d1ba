/*
 * Converts a journal entry to a JSON object and back. Reading is all or nothing: members are
 * checked one after another, and the first one missing or of the wrong type discards the whole
 * entry. Only the player id may be absent, and both directions keep that state.
 */
#include "monetisation/iap/UnfulfilledPayment.h"

namespace MirelSDK {

namespace {

// Leaves `out` untouched on failure.
bool ReadText(const engine::json::Json& value, const char* name, std::string& out) {
    const auto found = value.find(name);
    if (found == value.end() || !found->is_string()) return false;
    out = found->get<std::string>();
    return true;
}

}  // namespace

engine::json::Json UnfulfilledPayment::ToJson() const {
    engine::json::Json entry = engine::json::Json::object();
    entry["PaymentId"] = PaymentId;
    entry["ProductId"] = ProductId;
    entry["TransactionId"] = TransactionId;
    entry["Status"] = static_cast<int>(Status);
    entry["Receipt"] = Receipt;
    // Left out rather than written as zero or null, so reading it back gives an empty optional
    // again.
    if (PlayerId) entry["PlayerId"] = *PlayerId;
    return entry;
}

std::optional<UnfulfilledPayment> UnfulfilledPayment::FromJson(const engine::json::Json& value) {
    if (!value.is_object()) return std::nullopt;
    UnfulfilledPayment entry;
    if (!ReadText(value, "PaymentId", entry.PaymentId) || !ReadText(value, "ProductId", entry.ProductId) ||
        !ReadText(value, "TransactionId", entry.TransactionId) || !ReadText(value, "Receipt", entry.Receipt))
        return std::nullopt;
    const auto status = value.find("Status");
    if (status == value.end() || !status->is_number_integer()) return std::nullopt;
    const int number = status->get<int>();
    // Relies on the states being contiguous from 0 to 4, so -1 and 5 are refused before the cast.
    // A state added after FULFILLED needs this upper bound moved.
    if (number < static_cast<int>(PaymentStatus::PREPARED) || number > static_cast<int>(PaymentStatus::FULFILLED))
        return std::nullopt;
    entry.Status = static_cast<PaymentStatus>(number);
    if (const auto player = value.find("PlayerId"); player != value.end()) {
        // A player id that is present but not an unsigned number rejects the entry instead of
        // counting as absent.
        if (!player->is_number_unsigned()) return std::nullopt;
        entry.PlayerId = player->get<uint64_t>();
    }
    return entry;
}

}  // namespace MirelSDK
