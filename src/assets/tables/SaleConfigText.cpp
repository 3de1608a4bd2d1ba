/*
 * Turns the sale text of a server message into typed entries and finds one by shop row. Parse
 * checks the outer object, FindList picks the list member and ReadEntries converts its elements.
 * Failures surface as an empty optional rather than an exception of the JSON reader.
 */
#include "assets/tables/SaleConfigText.h"

#include "platform/text/AsciiCase.h"

namespace {

using engine::json::Json;

// Wraps the row's own member table once so that column names match in any case.
const engine::json::MemberTable<TableLimitedTimeDiscount>& EntryMembers() {
    static const engine::json::MemberTable<TableLimitedTimeDiscount> table(TableLimitedTimeDiscount::Members(),
                                                                           engine::json::NameMatch::IgnoreCase);
    return table;
}

// The list member, found by exact name, else without regard to case; null when absent.
const Json* FindList(const Json& object) {
    // The exact spelling wins even if a differently cased key comes earlier in the object.
    const auto exact = object.find("shopConfig");
    if (exact != object.end()) {
        return &*exact;
    }
    for (const auto& [key, value] : object.items()) {
        if (engine::AsciiCase::Equal(key, "shopConfig")) {
            return &value;
        }
    }
    return nullptr;
}

// Throws JsonError for an element that is not an entry.
std::vector<TableLimitedTimeDiscount> ReadEntries(const Json& list) {
    std::vector<TableLimitedTimeDiscount> entries;
    for (const Json& element : list) {
        if (element.is_null()) {
            continue;
        }
        TableLimitedTimeDiscount entry;
        EntryMembers().Read(element, entry);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

// The pointer leads into shopConfig and holds only until that list changes.
const TableLimitedTimeDiscount* SaleConfigText::FindByShopId(int shopId) const {
    for (const TableLimitedTimeDiscount& entry : shopConfig) {
        if (entry.Shop_id == shopId) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<SaleConfigText> SaleConfigText::Parse(std::string_view configText) {
    const std::optional<Json> object = engine::json::TryParse(configText);
    if (!object || !object->is_object()) {
        return std::nullopt;
    }
    SaleConfigText sale;
    const Json* list = FindList(*object);
    // An absent or null list means an empty sale, unlike a list of another type:
    // {"shopConfig":null} gives no entries, {"shopConfig":5} gives none at all.
    if (list == nullptr || list->is_null()) {
        return sale;
    }
    if (!list->is_array()) {
        return std::nullopt;
    }
    // One bad entry rejects the whole text, so no partial list gets out.
    try {
        sale.shopConfig = ReadEntries(*list);
    } catch (const engine::json::JsonError&) {
        return std::nullopt;
    }
    return sale;
}
