/*
 * Defines one record of plain data fields plus a shared table that pairs JSON key names with those
 * fields, so that code handling JSON can reach them by name.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "game_shop".
class TableGame_Shop : public TableBase {
public:
    int id = 0;
    std::string Name;
    std::string Des;
    int Cur_id = 0;
    int Amount = 0;
    // Held as text, unlike the int Amount, so it has to be parsed before any arithmetic.
    std::string Price;
    int Best_deal = 0;

    int GetID() const override { return id; }

    // The table is built on the first call, and later calls return a reference to the same object.
    static const engine::json::MemberTable<TableGame_Shop>& Members() {
        static const engine::json::MemberTable<TableGame_Shop> table{
            {"id", &TableGame_Shop::id},
            {"Name", &TableGame_Shop::Name},
            {"Des", &TableGame_Shop::Des},
            {"Cur_id", &TableGame_Shop::Cur_id},
            {"Amount", &TableGame_Shop::Amount},
            {"Price", &TableGame_Shop::Price},
            {"Best_deal", &TableGame_Shop::Best_deal}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableGame_Shop, "TableGame_Shop")
