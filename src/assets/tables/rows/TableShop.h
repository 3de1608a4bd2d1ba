/*
 * Describes a record with numeric, text and boolean fields and pairs each field with its JSON
 * name, so one table drives the whole conversion.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "shop".
class TableShop : public TableBase {
public:
    int id = 0;
    std::string note;
    std::string name;
    std::string description;
    std::string bundle_name;
    // Kept as text, as are discount and item_amount, whereas amount is an integer; arithmetic on
    // these needs a conversion first.
    std::string price;
    std::string discount;
    int amount = 0;
    std::string item_type;
    std::string item_amount;
    std::string product_id;
    std::string product_id_ios;
    int best_deal = 0;
    bool show_in_shop = false;

    int GetID() const override { return id; }

    static const engine::json::MemberTable<TableShop>& Members() {
        // The function-local static is built once, on first use, and returned by reference. The
        // quoted names are the JSON side of the mapping, so renaming one changes the data format.
        static const engine::json::MemberTable<TableShop> table{
            {"id", &TableShop::id},
            {"note", &TableShop::note},
            {"name", &TableShop::name},
            {"description", &TableShop::description},
            {"bundle_name", &TableShop::bundle_name},
            {"price", &TableShop::price},
            {"discount", &TableShop::discount},
            {"amount", &TableShop::amount},
            {"item_type", &TableShop::item_type},
            {"item_amount", &TableShop::item_amount},
            {"product_id", &TableShop::product_id},
            {"product_id_ios", &TableShop::product_id_ios},
            {"best_deal", &TableShop::best_deal},
            {"show_in_shop", &TableShop::show_in_shop}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableShop, "TableShop")
