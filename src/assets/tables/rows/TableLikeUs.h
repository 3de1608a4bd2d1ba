/*
 * Holds one record of int settings and a reward text, and pairs JSON key names with them.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "likeus".
class TableLikeUs : public TableBase {
public:
    int id = 0;
    int UnlockLevel = 0;
    int IntervalHourEachTime = 0;
    int TheFirstPopLevelNumber = 0;
    // The one field that TableRateUs does not have. It is kept as raw text, and this class does
    // not parse it.
    std::string Reward;

    int GetID() const override { return id; }

    // The entries point to members of the class, not of an object, so one table serves all rows.
    static const engine::json::MemberTable<TableLikeUs>& Members() {
        static const engine::json::MemberTable<TableLikeUs> table{
            {"id", &TableLikeUs::id},
            {"UnlockLevel", &TableLikeUs::UnlockLevel},
            {"IntervalHourEachTime", &TableLikeUs::IntervalHourEachTime},
            {"TheFirstPopLevelNumber", &TableLikeUs::TheFirstPopLevelNumber},
            {"Reward", &TableLikeUs::Reward}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableLikeUs, "TableLikeUs")
