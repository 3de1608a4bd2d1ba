/*
 * Holds one discount record and pairs JSON key names with its fields, in the same shape as the
 * rows that do come from table files.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "limitedtimediscount". Its rows come from the activity configuration, not from a table
// file.
class TableLimitedTimeDiscount : public TableBase {
public:
    int id = 0;
    // Only the number is stored here. The class does not resolve it or check that it refers to an
    // existing row, so the caller has to handle an id with no match.
    int Shop_id = 0;
    int Bonus_Gem = 0;
    std::string Note;
    std::string Note2;

    int GetID() const override { return id; }

    // A field left out of this list could not be reached by key and would keep its default.
    static const engine::json::MemberTable<TableLimitedTimeDiscount>& Members() {
        static const engine::json::MemberTable<TableLimitedTimeDiscount> table{
            {"id", &TableLimitedTimeDiscount::id},
            {"Shop_id", &TableLimitedTimeDiscount::Shop_id},
            {"Bonus_Gem", &TableLimitedTimeDiscount::Bonus_Gem},
            {"Note", &TableLimitedTimeDiscount::Note},
            {"Note2", &TableLimitedTimeDiscount::Note2}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableLimitedTimeDiscount, "TableLimitedTimeDiscount")
