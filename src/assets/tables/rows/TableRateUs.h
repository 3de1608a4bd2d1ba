/*
 * Holds one record made up only of int settings, and pairs JSON key names with them; TableLikeUs
 * has the same fields plus a Reward text.
 */
#pragma once

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "rateus".
class TableRateUs : public TableBase {
public:
    int id = 0;
    int UnlockLevel = 0;
    int IntervalHourEachTime = 0;
    int TheFirstPopLevelNumber = 0;

    int GetID() const override { return id; }

    // Returns a shared const table, so callers can read the key list but cannot add to it through
    // this reference.
    static const engine::json::MemberTable<TableRateUs>& Members() {
        static const engine::json::MemberTable<TableRateUs> table{
            {"id", &TableRateUs::id},
            {"UnlockLevel", &TableRateUs::UnlockLevel},
            {"IntervalHourEachTime", &TableRateUs::IntervalHourEachTime},
            {"TheFirstPopLevelNumber", &TableRateUs::TheFirstPopLevelNumber}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableRateUs, "TableRateUs")
