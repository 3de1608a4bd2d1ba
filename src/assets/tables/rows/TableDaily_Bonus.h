/*
 * Holds one row of the underscored daily bonus table, whose columns differ from those of
 * TableDailyBonus.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "daily_bonus".
class TableDaily_Bonus : public TableBase {
public:
    int id = 0;
    // Both reward columns stay unparsed text.
    std::string Rewards;
    std::string VAds_Rewards;
    std::string beizhu1;

    int GetID() const override { return id; }

    static const engine::json::MemberTable<TableDaily_Bonus>& Members() {
        static const engine::json::MemberTable<TableDaily_Bonus> table{
            {"id", &TableDaily_Bonus::id},
            {"Rewards", &TableDaily_Bonus::Rewards},
            {"VAds_Rewards", &TableDaily_Bonus::VAds_Rewards},
            {"beizhu1", &TableDaily_Bonus::beizhu1}};
        return table;
    }
};

// Only "table" is removed from the name, so the underscore must stay for "daily_bonus" to be
// found.
ENGINE_TYPE_NAME(TableDaily_Bonus, "TableDaily_Bonus")
