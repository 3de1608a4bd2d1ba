/*
 * Holds one daily bonus row, read through its member table and looked up by id.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "dailybonus".
class TableDailyBonus : public TableBase {
public:
    int id = 0;
    // Goods ids and counts are both text columns, so a user has to convert them before doing
    // arithmetic.
    std::string GoodsID;
    std::string GoodsCount;

    int GetID() const override { return id; }

    static const engine::json::MemberTable<TableDailyBonus>& Members() {
        static const engine::json::MemberTable<TableDailyBonus> table{
            {"id", &TableDailyBonus::id},
            {"GoodsID", &TableDailyBonus::GoodsID},
            {"GoodsCount", &TableDailyBonus::GoodsCount}};
        return table;
    }
};

// Without an underscore this leads to "dailybonus", a different file from that of
// TableDaily_Bonus.
ENGINE_TYPE_NAME(TableDailyBonus, "TableDailyBonus")
