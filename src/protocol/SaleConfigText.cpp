/*
 * Parses the sale list and looks up its rows. Parse locates the array with FindList, then fills an
 * Entry from each non-null element through the shared EntryReader. One element that cannot be read
 * rejects the whole text, so no partial list is returned.
 */
#include "protocol/SaleConfigText.h"

#include "protocol/JsonRecordReader.h"

namespace {

using Match = JsonRecordReader<SaleConfigText::Entry>::KeyMatch;

const JsonRecordReader<SaleConfigText::Entry>& EntryReader() {
    using E = SaleConfigText::Entry;
    // Built on the first call and reused for every element after that.
    static const JsonRecordReader<E> reader = JsonRecordReader<E>()
                                                  .Int("id", &E::id)
                                                  .Int("Shop_id", &E::Shop_id)
                                                  .Int("Bonus_Gem", &E::Bonus_Gem)
                                                  .Text("Note", &E::Note)
                                                  .Text("Note2", &E::Note2);
    return reader;
}

// The list member, found by exact name, else without regard to case; null when absent.
const nlohmann::json* FindList(const nlohmann::json& object) {
    // The exact name wins even if a differently cased key such as "ShopConfig" is also present.
    // The returned pointer refers into object, which must outlive it.
    const auto exact = object.find("shopConfig");
    if (exact != object.end()) {
        return &*exact;
    }
    for (const auto& [key, value] : object.items()) {
        if (JsonRecordReader<SaleConfigText::Entry>::KeyMatches("shopConfig", key,
                                                                Match::ExactThenIgnoreCase)) {
            return &value;
        }
    }
    return nullptr;
}

}  // namespace

// The pointer refers into shopConfig and is invalid once that vector reallocates.
const SaleConfigText::Entry* SaleConfigText::FindByShopId(std::int32_t shopId) const {
    for (const Entry& entry : shopConfig) {
        if (entry.Shop_id == shopId) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<SaleConfigText> SaleConfigText::Parse(std::string_view configText) {
    if (configText.empty()) {
        return std::nullopt;
    }
    // With exceptions turned off, malformed text yields a discarded value, which fails the
    // is_object test.
    const nlohmann::json object = nlohmann::json::parse(configText, nullptr, false);
    if (!object.is_object()) {
        return std::nullopt;
    }
    SaleConfigText sale;
    const nlohmann::json* list = FindList(object);
    // A missing or null list is a valid, empty sale, unlike the nullopt for unreadable text.
    if (list == nullptr || list->is_null()) {
        return sale;
    }
    if (!list->is_array()) {
        return std::nullopt;
    }
    for (const nlohmann::json& element : *list) {
        if (element.is_null()) {
            continue;
        }
        Entry entry;
        if (!EntryReader().Fill(element, entry, Match::ExactThenIgnoreCase)) {
            return std::nullopt;
        }
        sale.shopConfig.push_back(std::move(entry));
    }
    return sale;
}
